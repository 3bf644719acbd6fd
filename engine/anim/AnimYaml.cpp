/*
 * Reads values out of parsed YAML for the animation code, so that a bad field costs a warning and
 * a default instead of the whole file. Text is read and parsed into a document; the typed readers
 * then look a key up through Child, convert it and report trouble through Warn with the source
 * name and line. A missing key takes the fallback silently, while a present but malformed one
 * warns first. A file that cannot be read throws std::runtime_error.
 */
#include "AnimYaml.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"

namespace engine::animyaml {

std::string ReadText(const std::string& path) {
    try {
        return ReadTextFile(path, path);
    } catch (const DataError&) {
        throw std::runtime_error("cannot open animation data file '" + path + "'");
    }
}

DataDocument LoadFile(const std::string& path) { return LoadText(ReadText(path), path); }

DataDocument LoadText(const std::string& text, const std::string& source) {
    return DataDocument::FromYamlText(text, source);
}

// An explicit null counts as absent, and so does a lookup in something that is not a map, so
// callers test one pointer for all three cases.
const DataNode* Child(const DataNode& map, const char* key) {
    if (!map.IsMap()) return nullptr;
    const DataNode* n = map.Find(key);
    return n && !n->IsNull() ? n : nullptr;
}

const std::vector<DataNode>& Items(const DataNode* list) {
    // The shared empty vector gives the returned reference something to bind to, so a loop over a
    // missing list runs zero times.
    static const std::vector<DataNode> none;
    return list && list->IsList() ? list->items() : none;
}

std::string Where(const std::string& source, const DataNode& node) {
    if (node.line() <= 0) return source;
    return source + ":" + std::to_string(node.line());
}

void Warn(const std::string& source, const DataNode& node, std::string_view field, std::string_view problem) {
    std::string msg = Where(source, node);
    msg += ": '";
    msg += field;
    msg += "' ";
    msg += problem;
    Log::Warning(msg);
}

namespace {
template <typename T>
T Read(const std::string& source, const DataNode& map, const char* key, T fallback, const char* what) {
    const DataNode* n = Child(map, key);
    if (!n) return fallback;
    try {
        return n->As<T>();
    } catch (const DataError&) {
        Warn(source, *n, key, std::string("is not ") + what + "; using the default");
        return fallback;
    }
}
}  // namespace

float Float(const std::string& s, const DataNode& m, const char* k, float f) { return Read<float>(s, m, k, f, "a number"); }
int Int(const std::string& s, const DataNode& m, const char* k, int f) { return Read<int>(s, m, k, f, "an integer"); }
bool Bool(const std::string& s, const DataNode& m, const char* k, bool f) { return Read<bool>(s, m, k, f, "true or false"); }
std::string String(const std::string& s, const DataNode& m, const char* k, const std::string& f) {
    return Read<std::string>(s, m, k, f, "text");
}

bool Numbers(const std::string& source, const DataNode& node, std::string_view field, float* out, size_t count) {
    if (!node.IsList() || node.size() != count) {
        Warn(source, node, field, "needs a list of " + std::to_string(count) + " numbers");
        return false;
    }
    try {
        // On a bad element the ones before it are already written: [1, x, 3] leaves out[0]
        // changed, so callers use the array only after a true result.
        for (size_t i = 0; i < count; ++i) out[i] = node[i].As<float>();
    } catch (const DataError&) {
        Warn(source, node, field, "holds something that is not a number");
        return false;
    }
    return true;
}

Vector2 Vec2(const std::string& s, const DataNode& m, const char* k, Vector2 f) {
    const DataNode* n = Child(m, k);
    float v[2];
    return n && Numbers(s, *n, k, v, 2) ? Vector2(v[0], v[1]) : f;
}

Vector3 Vec3(const std::string& s, const DataNode& m, const char* k, Vector3 f) {
    const DataNode* n = Child(m, k);
    float v[3];
    return n && Numbers(s, *n, k, v, 3) ? Vector3(v[0], v[1], v[2]) : f;
}

Color Colour(const std::string& s, const DataNode& m, const char* k, Color f) {
    const DataNode* n = Child(m, k);
    if (!n) return f;
    if (n->IsScalar()) {
        Color c;
        if (Color::TryParseHex(n->text().c_str(), c)) return c;
        Warn(s, *n, k, "is not a colour like \"#RRGGBB\"");
        return f;
    }
    // Three numbers mean an opaque colour; any other shape must pass as a list of four, so five
    // numbers or a map warn and give the fallback.
    float v[4] = {1, 1, 1, 1};
    if (n->IsList() && n->size() == 3) {
        if (!Numbers(s, *n, k, v, 3)) return f;
        return Color(v[0], v[1], v[2], 1);
    }
    if (!Numbers(s, *n, k, v, 4)) return f;
    return Color(v[0], v[1], v[2], v[3]);
}

}  // namespace engine::animyaml
