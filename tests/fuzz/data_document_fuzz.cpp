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

// YAML is Unicode: text that is not UTF-8 cannot be written back as it came.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;  // nor NUL, which YAML forbids
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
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
