/*
 * Turns the text kept in parsed nodes into typed values, and words the error when a node doesn't
 * fit. A scalar uses text_, a list uses items_, and a map uses keys_ and items_ side by side, so
 * Set has to grow both together. The As<T> reads check the kind, then parse; vectors and non-hex
 * colours go through ReadComponents, which reads each part with As<float>. Failures end in Fail,
 * which puts the place built by Where in front of the message. That place comes from SetLocation,
 * so a node without it reports the fault alone.
 */
#include "engine/io/DataNode.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// Recurses to the outermost link before writing, because links point from child to parent. The
// links a, b, index 2, c come out as "a.b[2].c".
void AppendPath(std::string& out, const DataNode::PathLink* link) {
    if (!link) return;
    AppendPath(out, link->parent.get());
    // An empty key marks a list index. KeyPath writes a truly empty map key as '' so that the two
    // can't be confused.
    if (link->key.empty()) {
        out.append("[").append(std::to_string(link->index)).append("]");
    } else {
        if (!out.empty()) out.push_back('.');
        out.append(link->key);
    }
}

// YAML's spellings of the values that have no digits.
bool ParseSpecialFloat(std::string_view s, double& out) {
    if (s == ".inf" || s == ".Inf" || s == ".INF" || s == "+.inf" || s == "inf" || s == "+inf") {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "-.inf" || s == "-.Inf" || s == "-.INF" || s == "-inf") {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == ".nan" || s == ".NaN" || s == ".NAN" || s == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// Succeeds when the whole text is one number, so "12px" fails although from_chars reads the 12. A
// leading '+' is dropped first because from_chars rejects it. outOfRange tells "1e999", a
// well-formed number that doesn't fit, from text that is no number; empty text returns before
// setting it, so callers start it at false.
template <typename T>
bool ParseNumber(std::string_view s, T& out, bool* outOfRange = nullptr) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (outOfRange) *outOfRange = ec == std::errc::result_out_of_range && end == s.data() + s.size();
    return ec == std::errc() && end == s.data() + s.size();
}

// Fills out from a list or a map. Parts before optionalFrom are required; later ones keep what the
// caller put in out. For a colour (N 4, optionalFrom 3) the list [1, 0.5, 0] leaves the alpha
// alone, while two or five items fail.
template <int N>
void ReadComponents(const DataNode& node, float* out, const char* const* names, int optionalFrom,
                    const char* what) {
    if (node.IsList()) {
        int n = static_cast<int>(node.size());
        if (n < optionalFrom || n > N)
            node.Fail(std::string("expected ") + what + ", got a list of " + std::to_string(n));
        for (int i = 0; i < n; ++i) out[i] = node[static_cast<size_t>(i)].As<float>();
        return;
    }
    if (node.IsMap()) {
        // Unknown keys are refused before reading, so a misspelt optional key such as "alpha" for
        // "a" is reported instead of quietly leaving the default.
        for (const std::string& key : node.keys()) {
            bool known = false;
            for (int i = 0; i < N; ++i) known |= key == names[i];
            if (!known) node.At(key).Fail(std::string("unexpected key in ") + what);
        }
        for (int i = 0; i < N; ++i) {
            if (const DataNode* c = node.Find(names[i]))
                out[i] = c->As<float>();
            else if (i < optionalFrom)
                node.Fail(std::string("missing '") + names[i] + "' in " + what);
        }
        return;
    }
    node.Fail(std::string("expected ") + what + ", got " + node.Describe());
}

// Shared by the three vector sizes; N limits how many names count, so 'z' is an unexpected key for
// a 2D vector.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};

}  // namespace

DataNode DataNode::Scalar(std::string text, bool quoted) {
    DataNode n;
    n.kind_ = DataKind::Scalar;
    n.text_ = std::move(text);
    n.quoted_ = quoted;
    return n;
}

DataNode DataNode::List() {
    DataNode n;
    n.kind_ = DataKind::List;
    return n;
}

DataNode DataNode::Map() {
    DataNode n;
    n.kind_ = DataKind::Map;
    return n;
}

const std::string& DataNode::file() const {
    return file_ ? *file_ : EmptyString();
}

std::string DataNode::Where() const {
    std::string w;
    if (file_ && !file_->empty()) {
        w = *file_;
        if (line_ > 0) w.append(":").append(std::to_string(line_));
        w.append(": ");
    } else if (line_ > 0) {
        w.append("line ").append(std::to_string(line_)).append(": ");
    }
    std::string p = path();
    if (!p.empty()) w += "key '" + p + "': ";
    return w;
}

void DataNode::Fail(std::string_view message) const {
    throw DataError(Where() + std::string(message));
}

void DataNode::Warn(std::string_view message) const {
    Log::Warning(Where() + std::string(message));
}

const DataNode& DataNode::operator[](size_t index) const {
    if (!IsList()) Fail("expected a list, got " + Describe());
    // Reported on the list itself, since the item doesn't exist: index 2 in a list of two gives
    // "expected at least 3 items, got 2".
    if (index >= items_.size())
        Fail("expected at least " + std::to_string(index + 1) + " items, got " +
             std::to_string(items_.size()));
    return items_[index];
}

// A linear search; the result indexes both keys_ and items_. A node that isn't a map gives -1 as
// well, so Find and Has treat it as lacking the key, whereas At throws.
int DataNode::IndexOf(std::string_view key) const {
    if (!IsMap()) return -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return static_cast<int>(i);
    return -1;
}

const DataNode* DataNode::Find(std::string_view key) const {
    int i = IndexOf(key);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}

bool DataNode::Has(std::string_view key) const {
    const DataNode* n = Find(key);
    return n && !n->IsNull();
}

const DataNode& DataNode::At(std::string_view key) const {
    if (!IsMap()) Fail("expected a map with key '" + std::string(key) + "', got " + Describe());
    const DataNode* n = Find(key);
    if (!n) {
        // Name the full path of the missing key, at the line of the map that lacks it.
        DataNode where = *this;
        where.path_ = KeyPath(path_, key);
        where.Fail("missing required key");
    }
    return *n;
}

// The first item turns a null node into a list. The returned reference points into items_, so
// adding another item can invalidate it.
DataNode& DataNode::Add(DataNode item) {
    if (kind_ == DataKind::Null) kind_ = DataKind::List;
    items_.push_back(std::move(item));
    return items_.back();
}

// The kind must be set before IndexOf, which finds nothing in a node that isn't a map. Replacing a
// value keeps the key's original position.
DataNode& DataNode::Set(std::string key, DataNode value) {
    if (kind_ == DataKind::Null) kind_ = DataKind::Map;
    int i = IndexOf(key);
    if (i >= 0) return items_[static_cast<size_t>(i)] = std::move(value);
    keys_.push_back(std::move(key));
    items_.push_back(std::move(value));
    return items_.back();
}

// Stores the whole path as a single link whose key is printed as it stands, so "a.b" with an item
// link 2 below it reads "a.b[2]".
void DataNode::SetLocation(std::shared_ptr<const std::string> file, int line, std::string path) {
    file_ = std::move(file);
    line_ = line;
    path_ = path.empty() ? nullptr : std::make_shared<const PathLink>(PathLink{nullptr, std::move(path), 0});
}

void DataNode::SetLocation(std::shared_ptr<const std::string> file, int line, PathRef path) {
    file_ = std::move(file);
    line_ = line;
    path_ = std::move(path);
}

std::string DataNode::path() const {
    std::string out;
    AppendPath(out, path_.get());
    return out;
}

DataNode::PathRef DataNode::KeyPath(PathRef parent, std::string_view key) {
    // An empty key still names a step; write it as '' so the path stays readable.
    return std::make_shared<const PathLink>(PathLink{std::move(parent), key.empty() ? std::string("''") : std::string(key), 0});
}

DataNode::PathRef DataNode::ItemPath(PathRef parent, size_t index) {
    return std::make_shared<const PathLink>(PathLink{std::move(parent), std::string(), index});
}

std::string DataNode::Describe() const {
    switch (kind_) {
        case DataKind::Null:
            return "nothing";
        case DataKind::List:
            return "a list";
        case DataKind::Map:
            return "a map";
        case DataKind::Scalar:
            break;
    }
    // Long text is cut to 37 bytes plus three dots, which keeps the quoted part of a message
    // within 40.
    std::string t = text_.size() > 40 ? text_.substr(0, 37) + "..." : text_;
    return "'" + t + "'";
}

// Quoted text is a string, so "yes" in quotes fails here, as do 1 and 0.
template <>
bool DataNode::As<bool>() const {
    if (IsScalar() && !quoted_) {
        const std::string& s = text_;
        if (s == "true" || s == "True" || s == "TRUE" || s == "yes" || s == "Yes" || s == "on")
            return true;
        if (s == "false" || s == "False" || s == "FALSE" || s == "no" || s == "No" || s == "off")
            return false;
    }
    Fail("expected true or false, got " + Describe());
}

// The whole text must be an integer: "3.0" fails because parsing stops at the dot.
template <>
int64_t DataNode::As<int64_t>() const {
    int64_t v = 0;
    if (IsScalar() && !quoted_ && ParseNumber(text_, v)) return v;
    Fail("expected an integer, got " + Describe());
}

// Reads 64 bits first so that 3000000000 is reported as out of range rather than as not an
// integer.
template <>
int DataNode::As<int>() const {
    int64_t v = As<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("integer " + text_ + " is out of range");
    return static_cast<int>(v);
}

template <>
double DataNode::As<double>() const {
    double v = 0;
    bool tooBig = false;
    // ParseNumber sets tooBig even though it returns false, which lets the failure below separate
    // "1e999" from "fast".
    if (IsScalar() && !quoted_ && (ParseNumber(text_, v, &tooBig) || ParseSpecialFloat(text_, v))) return v;
    if (tooBig) Fail("number " + text_ + " is out of range");
    Fail("expected a number, got " + Describe());
}

template <>
float DataNode::As<float>() const {
    // Parsed as float directly: going through double could round twice.
    float v = 0;
    if (IsScalar() && !quoted_) {
        if (ParseNumber(text_, v)) return v;
        double special = 0;
        if (ParseSpecialFloat(text_, special)) return static_cast<float>(special);
        // Parsed again as double just to choose the message: "1e39" fits a double but not a float,
        // and "1e999" sets tooBig, so both are reported as out of range.
        double wide = 0;
        bool tooBig = false;
        if (ParseNumber(text_, wide, &tooBig) || tooBig) Fail("number " + text_ + " is out of range");
    }
    Fail("expected a number, got " + Describe());
}

// The quoted flag doesn't matter here, so an unquoted 5 or true reads as its text. Null fails
// rather than giving an empty string.
template <>
std::string DataNode::As<std::string>() const {
    if (!IsScalar()) Fail("expected a string, got " + Describe());
    return text_;
}

template <>
Vector2 DataNode::As<Vector2>() const {
    float c[2] = {0, 0};
    ReadComponents<2>(*this, c, kXyzw, 2, "a 2D vector ([x, y] or {x:, y:})");
    return {c[0], c[1]};
}

template <>
Vector3 DataNode::As<Vector3>() const {
    float c[3] = {0, 0, 0};
    ReadComponents<3>(*this, c, kXyzw, 3, "a 3D vector ([x, y, z] or {x:, y:, z:})");
    return {c[0], c[1], c[2]};
}

template <>
Vector4 DataNode::As<Vector4>() const {
    float c[4] = {0, 0, 0, 0};
    ReadComponents<4>(*this, c, kXyzw, 4, "a 4D vector ([x, y, z, w] or {x:, y:, z:, w:})");
    return {c[0], c[1], c[2], c[3]};
}

template <>
Color DataNode::As<Color>() const {
    // A scalar has to be a hex colour starting with '#'; quoting is accepted because YAML would
    // take a bare '#' as a comment.
    if (IsScalar()) {
        Color c;
        if (!text_.empty() && text_[0] == '#' && Color::TryParseHex(text_.c_str(), c)) return c;
        Fail("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got " + Describe());
    }
    // Alpha starts at 1, so a colour given with three parts is opaque.
    float c[4] = {0, 0, 0, 1};
    ReadComponents<4>(*this, c, kRgba, 3, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
    return {c[0], c[1], c[2], c[3]};
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return ".nan";
    if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
    // "-0" would read back as the integer 0 in JSON.
    if (value == 0 && std::signbit(value)) return "-0.0";
    char buf[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float. It adds no terminator, so the string is built up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

}  // namespace engine
