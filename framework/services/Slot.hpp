#pragma once
// One operation of a service facade: the functions that linked dependencies plugged in.
// An action slot calls every function in the order added; a query slot calls them all
// too and answers with the last one's result. `+=` joins a function to what is there,
// `=` replaces it. An empty slot is a missing service, never a crash: actions do
// nothing, queries answer the result type's default, and the first such use is logged
// (once per slot) so the gap shows up without flooding the log.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vantor::framework {

namespace detail {
void ReportEmptySlot(const char* slotName);
}

template <typename Signature>
class Slot;

template <typename R, typename... Args>
class Slot<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit Slot(const char* name) : name_(name) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    Slot& operator+=(Function f) {
        if (f) functions_.push_back(std::move(f));
        return *this;
    }
    Slot& operator=(Function f) {
        functions_.clear();
        return *this += std::move(f);
    }
    void Clear() {
        functions_.clear();
        reported_ = false;
    }

    bool IsSet() const { return !functions_.empty(); }
    explicit operator bool() const { return IsSet(); }
    size_t Count() const { return functions_.size(); }
    const char* name() const { return name_; }

    R operator()(Args... args) const {
        if (functions_.empty()) {
            if (!reported_) {
                reported_ = true;
                detail::ReportEmptySlot(name_);
            }
            if constexpr (std::is_void_v<R>) return;
            else
                return R{};
        }
        // By index and against the count at the start: a function that joins another
        // one to this slot does not make it run in the same call.
        const size_t count = functions_.size();
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < count && i < functions_.size(); ++i) functions_[i](args...);
        } else {
            R result{};
            for (size_t i = 0; i < count && i < functions_.size(); ++i) result = functions_[i](args...);
            return result;
        }
    }

private:
    const char* name_;
    std::vector<Function> functions_;
    mutable bool reported_ = false;
};

}  // namespace vantor::framework
