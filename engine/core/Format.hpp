#pragma once
// "{0} of {1}" style formatting, the placeholder form the game's texts and error
// messages are written in. Arguments are converted with std::to_string-like rules.
#include <string>
#include <string_view>
#include <type_traits>
#include <initializer_list>
#include <sstream>

namespace engine {

// Replaces each "{i}" with args[i]; placeholders without an argument stay as written.
std::string FormatList(std::string_view pattern, std::initializer_list<std::string_view> args);

template <typename T>
std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else {
        std::ostringstream s;
        s << v;
        return s.str();
    }
}

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string texts[] = {ToText(args)..., std::string()};
    std::string_view views[sizeof...(Args) + 1];
    for (size_t i = 0; i < sizeof...(Args); ++i) views[i] = texts[i];
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                index = index * 10 + static_cast<size_t>(pattern[j] - '0');
                ++j;
                digits = true;
            }
            if (digits && j < pattern.size() && pattern[j] == '}' && index < sizeof...(Args)) {
                out.append(views[index]);
                i = j;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

}  // namespace engine
