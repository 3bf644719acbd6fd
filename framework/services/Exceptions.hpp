#pragma once
// The framework's exceptions: faults of programming or configuration (a service that
// no linked dependency supplies, a product id the store does not know).
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::framework {

class Exception : public std::runtime_error {
public:
    Exception() : std::runtime_error("") {}
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class NotSupportedDependency : public Exception {
public:
    explicit NotSupportedDependency(const std::vector<std::string>& dependencies);
    static std::string Compose(const std::vector<std::string>& dependencies);
};

// A native slot that no platform package filled.
class NotSupportedNativeDependency : public NotSupportedDependency {
public:
    NotSupportedNativeDependency();
    static const std::vector<std::string>& Dependencies();
};

// A publisher slot that no publisher package filled.
class NotSupportedPublisherDependency : public NotSupportedDependency {
public:
    NotSupportedPublisherDependency();
    static const std::vector<std::string>& Dependencies();
};

class InvalidProductException : public Exception {
public:
    explicit InvalidProductException(const std::string& productId)
        : Exception("You are trying to purchase a product which is not valid: " + productId) {}
};

}  // namespace vantor::framework
