#include "engine/io/DataDocument.hpp"

#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/io/Prefetch.hpp"

namespace engine {
namespace {

using FilePtr = std::shared_ptr<const std::string>;
using PathRef = DataNode::PathRef;

[[noreturn]] void FailAt(const FilePtr& file, int line, const PathRef& path,
                         const std::string& m) {
    DataNode where;
    where.SetLocation(file, line, path);
    where.Fail(m);
}

const std::string& TooDeep() {
    static const std::string m =
        "nested deeper than " + std::to_string(DataDocument::MaxDepth) + " levels";
    return m;
}

// ---- YAML ------------------------------------------------------------------------

DataNode FromYaml(const YAML::Node& y, const FilePtr& file, int line, const PathRef& path,
                  int depth) {
    DataNode out;
    if (depth > DataDocument::MaxDepth && (y.IsSequence() || y.IsMap()))
        FailAt(file, line, path, TooDeep());
    switch (y.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null:
            break;
        case YAML::NodeType::Scalar:
            // The library tags quoted scalars "!" and plain ones "?".
            out = DataNode::Scalar(y.Scalar(), y.Tag() == "!");
            break;
        case YAML::NodeType::Sequence: {
            out = DataNode::List();
            size_t i = 0;
            for (const YAML::Node& item : y) {
                int itemLine = item.Mark().line >= 0 ? item.Mark().line + 1 : line;
                out.Add(FromYaml(item, file, itemLine, DataNode::ItemPath(path, i++), depth + 1));
            }
            break;
        }
        case YAML::NodeType::Map: {
            out = DataNode::Map();
            std::unordered_map<std::string, int> seen;
            for (auto it = y.begin(); it != y.end(); ++it) {
                // Copies: the iterator hands out a temporary pair.
                YAML::Node k = it->first;
                YAML::Node v = it->second;
                int keyLine = k.Mark().line >= 0 ? k.Mark().line + 1 : line;
                if (!k.IsScalar()) FailAt(file, keyLine, path, "map keys must be plain text");
                std::string key = k.Scalar();
                PathRef childPath = DataNode::KeyPath(path, key);
                auto [at, fresh] = seen.emplace(key, keyLine);
                if (!fresh)
                    FailAt(
                        file, keyLine, childPath,
                        "duplicate key (first written at line " + std::to_string(at->second) + ")");
                // A value is reported at its key's line: that is where the author looks.
                out.Set(key, FromYaml(v, file, keyLine, childPath, depth + 1));
            }
            break;
        }
    }
    out.SetLocation(file, line, path);
    return out;
}

// ---- JSON ------------------------------------------------------------------------

// Feeds the JSON parser one character at a time and counts the lines it has passed, so
// every value can be given its line (the parser itself only reports lines in errors).
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator() = default;
    LineCountingIterator(const char* p, int* line) : p_(p), line_(line) {}
    const char& operator*() const { return *p_; }
    LineCountingIterator& operator++() {
        if (*p_ == '\n') ++*line_;
        ++p_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        auto old = *this;
        ++*this;
        return old;
    }
    bool operator==(const LineCountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const LineCountingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_ = nullptr;
    int* line_ = nullptr;
};

class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonBuilder(FilePtr file, const int* line, std::string_view text)
        : file_(std::move(file)), line_(line), text_(text) {}

    DataNode root;
    std::string error;
    int errorLine = 0;

    bool null() override { return Value(DataNode()); }
    bool boolean(bool v) override { return Value(DataNode::Scalar(v ? "true" : "false")); }
    bool number_integer(number_integer_t v) override {
        return Value(DataNode::Scalar(std::to_string(v)));
    }
    bool number_unsigned(number_unsigned_t v) override {
        return Value(DataNode::Scalar(std::to_string(v)));
    }
    // The text as written, so a float reads back exactly.
    bool number_float(number_float_t, const string_t& s) override {
        return Value(DataNode::Scalar(s));
    }
    bool string(string_t& s) override { return Value(DataNode::Scalar(s, true)); }
    bool binary(binary_t&) override { return Value(DataNode::Scalar("", true)); }
    bool start_object(std::size_t) override { return Open(DataNode::Map()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(DataNode::List()); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        auto [at, fresh] = f.seen.emplace(k, *line_);
        if (!fresh) {
            std::string parent = f.node.path();
            error = "key '" + (parent.empty() ? k : parent + "." + k) +
                    "': duplicate key (first written at line " +
                    std::to_string(at->second) + ")";
            errorLine = *line_;
            return false;
        }
        f.key = k;
        f.keyLine = *line_;
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // The library's message reads "[json...] parse error at line 2, column 7: what";
        // keep the what, the line is ours.
        std::string m = e.what();
        size_t col = m.find("column ");
        size_t colon = col == std::string::npos ? std::string::npos : m.find(": ", col);
        error = colon == std::string::npos ? m : m.substr(colon + 2);
        errorLine = 1;
        for (size_t i = 0; i + 1 < byte && i < text_.size(); ++i)
            if (text_[i] == '\n') ++errorLine;
        return false;
    }

private:
    struct Frame {
        DataNode node;
        std::unordered_map<std::string, int> seen;
        std::string key;
        int keyLine = 0;
    };

    // Where the next value goes: its line and path.
    void Place(DataNode& n) {
        if (stack_.empty()) {
            n.SetLocation(file_, *line_, PathRef());
        } else if (stack_.back().node.IsMap()) {
            Frame& f = stack_.back();
            n.SetLocation(file_, f.keyLine, DataNode::KeyPath(f.node.pathRef(), f.key));
        } else {
            Frame& f = stack_.back();
            n.SetLocation(file_, *line_, DataNode::ItemPath(f.node.pathRef(), f.node.size()));
        }
    }
    bool Value(DataNode n) {
        Place(n);
        Attach(std::move(n));
        return true;
    }
    bool Open(DataNode n) {
        if (stack_.size() >= static_cast<size_t>(DataDocument::MaxDepth)) {
            error = TooDeep();
            errorLine = *line_;
            return false;
        }
        Place(n);
        stack_.push_back(Frame{std::move(n), {}, {}, 0});
        return true;
    }
    bool Close() {
        DataNode n = std::move(stack_.back().node);
        stack_.pop_back();
        Attach(std::move(n));
        return true;
    }
    void Attach(DataNode n) {
        if (stack_.empty())
            root = std::move(n);
        else if (stack_.back().node.IsMap())
            stack_.back().node.Set(stack_.back().key, std::move(n));
        else
            stack_.back().node.Add(std::move(n));
    }

    FilePtr file_;
    const int* line_;
    std::string_view text_;
    std::vector<Frame> stack_;
};

// ---- Writers ---------------------------------------------------------------------

// Would this text, written plain, read back as something other than a string?
bool LooksTyped(const std::string& s) {
    if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") return true;
    DataNode probe = DataNode::Scalar(s);
    try {
        (void)probe.As<bool>();
        return true;
    } catch (const DataError&) {
    }
    try {
        (void)probe.As<double>();
        return true;
    } catch (const DataError&) {
    }
    return false;
}

bool AllScalars(const DataNode& n) {
    for (const DataNode& i : n.items())
        if (!i.IsScalar() && !i.IsNull()) return false;
    return true;
}

// Would the emitter's own choice for this text (plain or quoted) read back as exactly
// this text? Trailing line breaks and control characters written plain do not ("x\r"
// reads back as "x"); asking the reader is the one sure test.
bool ReadsBackAsWritten(const std::string& s) {
    // Control characters are never left to a plain or single-quoted scalar.
    for (char c : s)
        if ((static_cast<unsigned char>(c) < 0x20 && c != ' ') || c == 0x7f) return false;
    YAML::Emitter probe;
    probe << s;
    if (!probe.good()) return false;
    try {
        YAML::Node back = YAML::Load(std::string(probe.c_str()) + "\n");
        return back.IsScalar() && back.Scalar() == s;
    } catch (const YAML::Exception&) {
        return false;
    }
}

// A scalar, quoted when it must be: a string that would read as a number, true/false or
// null (`mustStayText`: it was written quoted), or any text that would not survive.
void EmitText(YAML::Emitter& out, const std::string& s, bool mustStayText) {
    if ((mustStayText && LooksTyped(s)) || !ReadsBackAsWritten(s))
        out << YAML::DoubleQuoted << s;
    else
        out << s;
}

void EmitYaml(YAML::Emitter& out, const DataNode& n) {
    switch (n.kind()) {
        case DataKind::Null:
            out << YAML::Null;
            break;
        case DataKind::Scalar:
            EmitText(out, n.text(), n.quoted());
            break;
        case DataKind::List:
            // Short lists of numbers (vectors, colours) read best on one line.
            if (AllScalars(n) && n.size() <= 8) out << YAML::Flow;
            out << YAML::BeginSeq;
            for (const DataNode& i : n.items()) EmitYaml(out, i);
            out << YAML::EndSeq;
            break;
        case DataKind::Map:
            if (n.size() == 0) out << YAML::Flow;
            out << YAML::BeginMap;
            for (size_t i = 0; i < n.size(); ++i) {
                // A plain key may be at most 1024 characters once escaped; longer ones are
                // written in the explicit "? key" form, which has no limit.
                if (n.keys()[i].size() > 200) out << YAML::LongKey;
                out << YAML::Key;
                EmitText(out, n.keys()[i], false);
                out << YAML::Value;
                EmitYaml(out, n.items()[i]);
            }
            out << YAML::EndMap;
            break;
    }
}

// Keys stay in file order.
nlohmann::ordered_json ToJsonValue(const DataNode& n) {
    switch (n.kind()) {
        case DataKind::Null:
            return nullptr;
        case DataKind::Scalar:
            if (!n.quoted()) {
                if (n.text() == "true" || n.text() == "false") return n.text() == "true";
                // Numbers keep the text they were written with when JSON can say it.
                auto v = nlohmann::ordered_json::parse(n.text(), nullptr, false);
                if (v.is_number()) return v;
            }
            return n.text();
        case DataKind::List: {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const DataNode& i : n.items()) a.push_back(ToJsonValue(i));
            return a;
        }
        case DataKind::Map: {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            for (size_t i = 0; i < n.size(); ++i) o[n.keys()[i]] = ToJsonValue(n.items()[i]);
            return o;
        }
    }
    return nullptr;
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file, const std::string& label) {
    const std::string& name = label.empty() ? file.string() : label;
    // A folder opens as an empty stream here; say what it is instead of a parse error.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw DataError(name + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(name + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DataDocument DataDocument::FromYamlFile(const std::filesystem::path& file, std::string label) {
    if (label.empty()) label = file.string();
    if (Prefetch::active())
        if (auto doc = Prefetch::Take<DataDocument>(Prefetch::YamlKey(file, label))) return std::move(*doc);
    return ParseYamlFile(file, std::move(label));
}

DataDocument DataDocument::ParseYamlFile(const std::filesystem::path& file, std::string label) {
    if (label.empty()) label = file.string();
    return FromYamlText(ReadTextFile(file, label), std::move(label));
}

DataDocument DataDocument::FromYamlText(std::string_view text, std::string label) {
    DataDocument doc;
    doc.label_ = label;
    auto file = std::make_shared<const std::string>(std::move(label));
    YAML::Node y;
    try {
        y = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        FailAt(file, e.mark.line >= 0 ? e.mark.line + 1 : 0, PathRef(), e.msg);
    }
    int line = y.Mark().line >= 0 ? y.Mark().line + 1 : 1;
    doc.root_ = FromYaml(y, file, line, PathRef(), 1);
    return doc;
}

DataDocument DataDocument::FromJsonFile(const std::filesystem::path& file, std::string label) {
    if (label.empty()) label = file.string();
    return FromJsonText(ReadTextFile(file, label), std::move(label));
}

DataDocument DataDocument::FromJsonText(std::string_view text, std::string label) {
    DataDocument doc;
    doc.label_ = label;
    auto file = std::make_shared<const std::string>(std::move(label));
    int line = 1;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        FailAt(file, 0, PathRef(), "the file is empty");
    JsonBuilder builder(file, &line, text);
    LineCountingIterator first(text.data(), &line), last(text.data() + text.size(), &line);
    bool ok = nlohmann::json::sax_parse(first, last, &builder);
    if (!ok) FailAt(file, builder.errorLine, PathRef(), builder.error);
    doc.root_ = std::move(builder.root);
    return doc;
}

std::string DataDocument::ToYaml(const DataNode& node) {
    YAML::Emitter out;
    out.SetIndent(2);
    EmitYaml(out, node);
    std::string s = out.c_str();
    s.push_back('\n');
    return s;
}

std::string DataDocument::ToJson(const DataNode& node, int indent) {
    return ToJsonValue(node).dump(indent, ' ', false,
                                  nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

}  // namespace engine
