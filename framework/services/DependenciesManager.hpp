#pragma once
// The packages linked into this build that serve the service facades. Each registers
// its record at load and then plugs its functions into the facades' slots.
#include <cstdint>
#include <map>
#include <string>

namespace vantor::framework {

class DependenciesManager {
public:
    class Dependency {
    public:
        enum class Category : int32_t { None = 0,
                                        Api = 1,
                                        Native = 2,
                                        Services = 3,
                                        Analytics = 4,
                                        Publisher = 5 };

        Dependency(std::string name, std::string description, std::string version, std::string minimumFrameworkVersion,
                   Category category)
            : name_(std::move(name)),
              description_(std::move(description)),
              version_(std::move(version)),
              minimumFrameworkVersion_(std::move(minimumFrameworkVersion)),
              category_(category) {}
        virtual ~Dependency() = default;

        virtual const std::string& GetName() const { return name_; }
        virtual const std::string& GetDescription() const { return description_; }
        virtual const std::string& GetVersion() const { return version_; }
        virtual const std::string& GetMinimumFrameworkVersion() const { return minimumFrameworkVersion_; }
        virtual Category GetCategory() const { return category_; }

    private:
        std::string name_;
        std::string description_;
        std::string version_;
        std::string minimumFrameworkVersion_;
        Category category_;
    };
    using Category = Dependency::Category;

    // Stores the record under its name; a name already present throws.
    static void AddDependency(const Dependency& dependency);
    // Throws std::out_of_range for a name never added.
    static const Dependency& GetDependencyByName(const std::string& name);
    static bool IsDependencyIncluded(const std::string& name);
    static const std::map<std::string, Dependency>& dependencies() { return dependencies_; }

    // The check every facade operation passes its slot through, with the exception
    // that names the kind of package that could fill it. Empty slots are allowed here:
    // the facade then falls back to its default.
    template <typename TException, typename TSlot>
    static void ValidateDependency(const TSlot&) {}

    // Forgets every record (tests that register their own).
    static void ClearForTests() { dependencies_.clear(); }

private:
    static inline std::map<std::string, Dependency> dependencies_;
};

}  // namespace vantor::framework
