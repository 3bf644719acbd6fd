/*
 * Keeps one process-wide table of package records by name, where adding a duplicate or asking for
 * an unknown name throws.
 */
#include "framework/services/DependenciesManager.hpp"

#include <stdexcept>

namespace vantor::framework {

void DependenciesManager::AddDependency(const Dependency& dependency) {
    const std::string& name = dependency.GetName();
    // emplace leaves an existing record untouched, so a refused duplicate does not alter the first
    // one.
    if (!dependencies_.emplace(name, dependency).second)
        throw std::invalid_argument("A dependency with the name <b>" + name + "</b> has already been added.");
}

const DependenciesManager::Dependency& DependenciesManager::GetDependencyByName(const std::string& name) {
    auto it = dependencies_.find(name);
    if (it == dependencies_.end()) throw std::out_of_range("Dependency with name <b>" + name + "</b> is not found.");
    return it->second;
}

bool DependenciesManager::IsDependencyIncluded(const std::string& name) { return dependencies_.count(name) > 0; }

}  // namespace vantor::framework
