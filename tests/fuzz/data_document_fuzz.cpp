// The YAML and JSON readers on any text: a document or one DataError, never a crash, a
// hang or memory out of proportion to the input. A document read from YAML and written
// back must read again as the same tree.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"

using engine::DataDocument;
using engine::DataError;
using engine::DataNode;

namespace {

// YAML is Unicode: text that is not well-formed UTF-8 (overlong forms and surrogates
// included) cannot be written back as it came, nor can NUL.
bool ValidUtf8(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 0; i < s.size();) {
        unsigned char c = byte(i);
        size_t n;
        unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
        if (c == 0) return false;
        if (c < 0x80) n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else
            return false;
        if (i + n > s.size()) return false;
        if (n > 1 && (byte(i + 1) < lo || byte(i + 1) > hi)) return false;
        for (size_t k = 2; k < n; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += n;
    }
    return true;
}

// The reader itself may make text that is not UTF-8 (yaml-cpp turns the escape \N into
// a lone byte), which no writer can give back.
bool AllTextValid(const DataNode& n) {
    if (n.IsScalar()) return ValidUtf8(n.text());
    for (const std::string& k : n.keys())
        if (!ValidUtf8(k)) return false;
    for (const DataNode& i : n.items())
        if (!AllTextValid(i)) return false;
    return true;
}

bool Same(const DataNode& a, const DataNode& b) {
    if (a.kind() != b.kind() || a.size() != b.size()) return false;
    if (a.IsScalar()) return a.text() == b.text();
    if (a.IsMap() && a.keys() != b.keys()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a.items()[i], b.items()[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        DataDocument doc = DataDocument::FromJsonText(text, "fuzz.json");
        (void)DataDocument::ToJson(doc.root());
    } catch (const DataError&) {
    }
    if (!ValidUtf8(text)) return 0;
    DataDocument doc;
    try {
        doc = DataDocument::FromYamlText(text, "fuzz.yaml");
    } catch (const DataError&) {
        return 0;
    }
    if (!AllTextValid(doc.root())) return 0;
    std::string written = DataDocument::ToYaml(doc.root());
    DataDocument back;
    try {
        back = DataDocument::FromYamlText(written, "written.yaml");
    } catch (const DataError&) {
        std::abort();  // the writer wrote something its own reader refuses
    }
    if (!Same(doc.root(), back.root())) std::abort();
    return 0;
}
