#pragma once
// --trace: every raised event as one JSON line {"frame":N,"event":"Name","args":[...]}.
// Arguments print as numbers, booleans or strings; objects print their name. An event
// may have a details provider: its JSON object is added to the line as "details", so a
// trace can show state the event itself does not carry (the ring count at a ring).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>
#include <type_traits>

namespace vantor::framework {

class EventTrace {
public:
    // Opens FILE for writing; throws std::runtime_error naming it when it cannot.
    explicit EventTrace(const std::string& path);
    ~EventTrace();
    EventTrace(const EventTrace&) = delete;
    EventTrace& operator=(const EventTrace&) = delete;

    static EventTrace* Active() { return active_; }
    // `details` returns a JSON object's text; set again for the same event, it replaces.
    static void SetDetails(const std::string& event, std::function<std::string()> details);

    template <typename... Args>
    void Write(const std::string& name, const Args&... args) {
        Begin(name);
        [[maybe_unused]] bool first = true;  // unused by events without arguments
        (Arg(args, first), ...);
        End();
    }

private:
    void Begin(const std::string& name);
    void End();
    void Raw(std::string_view text, bool& first);
    void Quoted(std::string_view text, bool& first);

    template <typename T>
    void Arg(const T& v, bool& first) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            Raw(v ? "true" : "false", first);
        } else if constexpr (std::is_arithmetic_v<U>) {
            Raw(std::to_string(v), first);
        } else if constexpr (std::is_convertible_v<U, std::string_view>) {
            Quoted(std::string_view(v), first);
        } else if constexpr (std::is_pointer_v<U>) {
            // The pointee must be complete wherever an event is raised: were it only declared
            // in some files, those would trace "object" and the linker would keep either
            // version of this function (it did: sanitizer builds traced no racer names).
            static_assert(
                requires { v->GetName(); },
                "raising an event with an object argument: include the object's class header here");
            if (!v) Raw("null", first);
            else
                Quoted(v->GetName(), first);
        } else {
            Quoted("value", first);
        }
    }

    static inline EventTrace* active_ = nullptr;
    static inline std::vector<std::pair<std::string, std::function<std::string()>>> details_;
    const std::function<std::string()>* pendingDetails_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string line_;
};

}  // namespace vantor::framework
