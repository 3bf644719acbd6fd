#pragma once
// framework/events: named multicast events with zero to three arguments. Handlers run
// in subscription order; adding or removing handlers from inside a raise is safe (a
// removal adjusts the running index and count, an addition waits for the next raise),
// and a raise walks the list by index and allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/Delegate.hpp"
#include "framework/events/EventTrace.hpp"

namespace vantor::framework {

// The marker every event implements; the registry lists events through it.
class IEvent {
public:
    virtual ~IEvent() = default;
    virtual const std::string& GetName() const = 0;
    virtual size_t SubscriberCount() const = 0;
};

// All events, in declaration order (for tracing and tests).
const std::vector<IEvent*>& AllEvents();
void RegisterEvent(IEvent& e);

template <typename... Args>
class Event final : public IEvent {
public:
    using Subscriber = Delegate<void(Args...)>;

    explicit Event(std::string name) : name_(std::move(name)) { RegisterEvent(*this); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& operator+=(Subscriber s) {
        DoubleSubscriptionCheck(s);
        subscribers_.push_back(std::move(s));
        return *this;
    }

    Event& operator-=(const Subscriber& s) {
        for (size_t i = 0; i < subscribers_.size(); ++i) {
            if (!(subscribers_[i] == s)) continue;
            --invokeCount_;
            if (invokePointer_ >= static_cast<int>(i)) --invokePointer_;
            subscribers_.erase(subscribers_.begin() + static_cast<std::ptrdiff_t>(i));
            return *this;
        }
        return *this;
    }

    // Promises room for `more` subscribers besides those there now: a pooled copy that
    // subscribes while in use promises one when its pool makes it, so copies subscribing
    // mid-race take nothing from the heap.
    void KeepRoomFor(size_t more) {
        promised_ += more;
        subscribers_.reserve(subscribers_.size() + promised_);
    }

    void Call(Args... args) {
        SaveLogs(args...);
        PrintLogs(args...);
        invokePointer_ = 0;
        invokeCount_ = static_cast<int>(subscribers_.size());
        if (invokeCount_ == 0) return;
        do {
            // A copy: the handler may add subscribers and move the list under us.
            Subscriber s = subscribers_[static_cast<size_t>(invokePointer_)];
            s(args...);
            ++invokePointer_;
        } while (invokePointer_ < invokeCount_);
    }

    const std::string& GetName() const override { return name_; }
    const std::string& name() const { return name_; }
    size_t SubscriberCount() const override { return subscribers_.size(); }

private:
    void SaveLogs(const Args&... args) {
        if (EventTrace* t = EventTrace::Active()) t->Write(name_, args...);
    }
    void PrintLogs(const Args&...) {}
    void DoubleSubscriptionCheck(const Subscriber&) {}

    std::string name_;
    std::vector<Subscriber> subscribers_;
    size_t promised_ = 0;
    int invokePointer_ = 0;
    int invokeCount_ = 0;
};

// Shorthands that read the argument list off the handler:
//   Events::Update += Method<&CameraMain::OnUpdate>(this);
//   Events::PreReset += Function<&LevelsManager::OnPreReset>();
// The handler's parameter types must be the event's argument types exactly.
template <typename>
struct HandlerTraits;
template <typename C, typename... A>
struct HandlerTraits<void (C::*)(A...)> {
    using Type = Delegate<void(A...)>;
};
template <typename... A>
struct HandlerTraits<void (*)(A...)> {
    using Type = Delegate<void(A...)>;
};

template <auto MethodPtr, typename T>
auto Method(T* target) {
    return HandlerTraits<decltype(MethodPtr)>::Type::template Method<MethodPtr>(target);
}

template <auto FunctionPtr>
auto Function() {
    return HandlerTraits<decltype(FunctionPtr)>::Type::template Function<FunctionPtr>();
}

}  // namespace vantor::framework
