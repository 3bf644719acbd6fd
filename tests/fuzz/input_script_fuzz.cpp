// The input-script parser on any text: a script or one InputScriptError naming a line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::InputScript s = engine::InputScript::Parse(text, "fuzz.input");
        for (const auto& e : s.entries())
            if (e.frame < 0) std::abort();
    } catch (const engine::InputScriptError& e) {
        if (std::string(e.what()).rfind("fuzz.input:", 0) != 0) std::abort();
    }
    return 0;
}
