/*
 * Builds the object pools from the templates and finds a pool by its node class. The pools are
 * owned by one list in template order, and a map from class to pool points into that list, so both
 * are filled and emptied together. A generation number changes whenever the set of pools does; the
 * lists cached by GetPools and the loading steps queued here compare against it to notice that
 * their pools are gone.
 */
#include "framework/managers/PoolsManager.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/io/Templates.hpp"
#include "framework/managers/LoadingManager.hpp"

namespace vantor::framework {
namespace {
std::vector<std::unique_ptr<Pool>> g_pools;
std::map<std::type_index, Pool*> g_byType;
// Starts at 1 because the GetPools caches start at 0, so their first use builds the list.
size_t g_generation = 1;
}  // namespace

void PoolsManager::Initialise(bool startCopiesInSteps) {
    Clear();
    int copies = 0;
    for (const engine::Template* t : engine::Templates::Under()) {
        const NodeType* type = NodeTypes::OfTemplate(*t);
        if (!type || !type->poolable) continue;
        // Lookup is by exact class, so a second template of the same class would have no key of
        // its own.
        if (g_byType.count(type->type))
            throw std::logic_error("Pool of type <b>" + type->name + "</b> already exists (template " + t->name() + ")");
        g_pools.push_back(std::make_unique<Pool>(*t, startCopiesInSteps));
        g_byType[type->type] = g_pools.back().get();
        // A negative start count adds nothing: counts of 3, -1 and 2 give 5 units, not 4.
        copies += std::max(0, type->startCount);
    }
    // Clear already advanced the number, but a list cached while the pools were being built would
    // be incomplete; this makes it rebuild.
    ++g_generation;
    if (!startCopiesInSteps) return;
    // One copy a unit, pool after pool; a pool that made copies on demand meanwhile
    // needs fewer, and a unit with nothing left to make is skipped.
    size_t generation = g_generation;
    LoadingManager::Add("pools", copies, [generation](int) {
        // Steps queued before a later Clear or Initialise must not fill the new pools.
        if (generation != g_generation) return;
        for (auto& p : g_pools)
            if (p->AddStartElement()) return;
    });
}

std::vector<const engine::Template*> PoolsManager::GetPoolable() {
    std::vector<const engine::Template*> out;
    for (const engine::Template* t : engine::Templates::Under())
        if (const NodeType* type = NodeTypes::OfTemplate(*t); type && type->poolable) out.push_back(t);
    return out;
}

void PoolsManager::Clear() {
    g_pools.clear();
    g_byType.clear();
    ++g_generation;
}

bool PoolsManager::HasPool(std::type_index type) { return g_byType.count(type) > 0; }

Pool& PoolsManager::GetPool(std::type_index type) {
    auto it = g_byType.find(type);
    if (it == g_byType.end()) {
        const NodeType* t = NodeTypes::Find(type);
        throw std::logic_error(engine::Format("Pool of type <b>{0}</b> is not found.", t ? t->name : type.name()));
    }
    return *it->second;
}

const std::vector<std::unique_ptr<Pool>>& PoolsManager::pools() { return g_pools; }
size_t PoolsManager::generation() { return g_generation; }

}  // namespace vantor::framework
