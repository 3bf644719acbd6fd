/*
 * Expands numbered placeholders in one left-to-right pass; inserted text is not scanned again.
 */
#include "engine/core/Format.hpp"

#include <vector>

namespace engine {

std::string FormatList(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::vector<std::string_view> a(args);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t j = i + 1, index = 0;
            bool digits = false;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                ++j;
                digits = true;
            }
            // With two arguments, "{1}" appends a[1], while "{2}" and "{}" fail this test and
            // their brace is copied as plain text.
            if (digits && j < pattern.size() && pattern[j] == '}' && index < a.size()) {
                out.append(a[index]);
                // Lands on the closing brace; the loop's ++i then steps past it.
                i = j;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

}  // namespace engine
