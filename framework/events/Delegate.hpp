#pragma once
// A callable that compares equal by target and method, so that a handler added with
// `+=` can be taken away with `-=`. Made from a member function bound to an object
// (Method<&T::OnX>(this)), a free or static function (Function<&OnX>()), or a lambda
// tied to an owner key (Lambda(owner, fn)); two lambdas compare equal when their owner
// and their type match.
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vantor::framework {

template <typename Signature>
class Delegate;

template <typename... Args>
class Delegate<void(Args...)> {
public:
    using Thunk = void (*)(void* target, const void* state, Args...);

    Delegate() = default;

    template <auto MethodPtr, typename T>
    static Delegate Method(T* target) {
        Delegate d;
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        d.thunk_ = [](void* t, const void*, Args... a) { (static_cast<T*>(t)->*MethodPtr)(std::forward<Args>(a)...); };
        return d;
    }

    template <auto FunctionPtr>
    static Delegate Function() {
        Delegate d;
        d.thunk_ = [](void*, const void*, Args... a) { FunctionPtr(std::forward<Args>(a)...); };
        return d;
    }

    // A closure owned by the delegate. `owner` identifies it for removal.
    template <typename F>
    static Delegate Lambda(const void* owner, F&& f) {
        using Fn = std::decay_t<F>;
        Delegate d;
        d.target_ = const_cast<void*>(owner);
        d.state_ = std::make_shared<Fn>(std::forward<F>(f));
        d.type_ = &typeid(Fn);
        d.thunk_ = [](void*, const void* s, Args... a) { (*static_cast<const Fn*>(s))(std::forward<Args>(a)...); };
        return d;
    }

    void operator()(Args... args) const {
        if (thunk_) thunk_(target_, state_.get(), std::forward<Args>(args)...);
    }
    explicit operator bool() const { return thunk_ != nullptr; }
    const void* target() const { return target_; }

    bool operator==(const Delegate& o) const {
        if (target_ != o.target_) return false;
        if (type_ || o.type_) return type_ && o.type_ && *type_ == *o.type_;
        return thunk_ == o.thunk_;
    }

private:
    void* target_ = nullptr;
    Thunk thunk_ = nullptr;
    std::shared_ptr<const void> state_;
    const std::type_info* type_ = nullptr;
};

}  // namespace vantor::framework
