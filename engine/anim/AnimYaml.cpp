#include "AnimYaml.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

namespace engine::animyaml {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open animation data file '" + path + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

YAML::Node LoadFile(const std::string& path) { return LoadText(ReadText(path), path); }

YAML::Node LoadText(const std::string& text, const std::string& source) {
    try {
        return YAML::Load(text);
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(source + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
}

std::string Where(const std::string& source, const YAML::Node& node) {
    auto mark = node.Mark();
    if (mark.line < 0) return source;
    return source + ":" + std::to_string(mark.line + 1);
}

void Warn(const std::string& source, const YAML::Node& node, std::string_view field, std::string_view problem) {
    std::string msg = Where(source, node);
    msg += ": '";
    msg += field;
    msg += "' ";
    msg += problem;
    Log::Warning(msg);
}

namespace {
template <typename T>
T Read(const std::string& source, const YAML::Node& map, const char* key, T fallback, const char* what) {
    if (!map.IsMap()) return fallback;
    YAML::Node n = map[key];
    if (!n) return fallback;
    try {
        return n.as<T>();
    } catch (const YAML::Exception&) {
        Warn(source, n, key, std::string("is not ") + what + "; using the default");
        return fallback;
    }
}
}  // namespace

float Float(const std::string& s, const YAML::Node& m, const char* k, float f) { return Read<float>(s, m, k, f, "a number"); }
int Int(const std::string& s, const YAML::Node& m, const char* k, int f) { return Read<int>(s, m, k, f, "an integer"); }
bool Bool(const std::string& s, const YAML::Node& m, const char* k, bool f) { return Read<bool>(s, m, k, f, "true or false"); }
std::string String(const std::string& s, const YAML::Node& m, const char* k, const std::string& f) {
    return Read<std::string>(s, m, k, f, "text");
}

bool Numbers(const std::string& source, const YAML::Node& node, std::string_view field, float* out, size_t count) {
    if (!node.IsSequence() || node.size() != count) {
        Warn(source, node, field, "needs a list of " + std::to_string(count) + " numbers");
        return false;
    }
    try {
        for (size_t i = 0; i < count; ++i) out[i] = node[i].as<float>();
    } catch (const YAML::Exception&) {
        Warn(source, node, field, "holds something that is not a number");
        return false;
    }
    return true;
}

Vector2 Vec2(const std::string& s, const YAML::Node& m, const char* k, Vector2 f) {
    if (!m.IsMap() || !m[k]) return f;
    float v[2];
    return Numbers(s, m[k], k, v, 2) ? Vector2(v[0], v[1]) : f;
}

Vector3 Vec3(const std::string& s, const YAML::Node& m, const char* k, Vector3 f) {
    if (!m.IsMap() || !m[k]) return f;
    float v[3];
    return Numbers(s, m[k], k, v, 3) ? Vector3(v[0], v[1], v[2]) : f;
}

Color Colour(const std::string& s, const YAML::Node& m, const char* k, Color f) {
    if (!m.IsMap() || !m[k]) return f;
    YAML::Node n = m[k];
    if (n.IsScalar()) {
        Color c;
        if (Color::TryParseHex(n.Scalar().c_str(), c)) return c;
        Warn(s, n, k, "is not a colour like \"#RRGGBB\"");
        return f;
    }
    float v[4] = {1, 1, 1, 1};
    if (n.IsSequence() && n.size() == 3) {
        if (!Numbers(s, n, k, v, 3)) return f;
        return Color(v[0], v[1], v[2], 1);
    }
    if (!Numbers(s, n, k, v, 4)) return f;
    return Color(v[0], v[1], v[2], v[3]);
}

}  // namespace engine::animyaml
