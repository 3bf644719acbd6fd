#pragma once

namespace vantor::framework {

// Objects whose event handlers are added and removed from outside (by the template
// registry once, by pools on every hand-out and return).
class ISubscribable {
public:
    virtual ~ISubscribable() = default;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

// Marks the node classes that get a pool of reusable copies.
class IPoolable {
public:
    virtual ~IPoolable() = default;
};

}  // namespace vantor::framework
