/*
 * Places a course element from its block record, then gives each recorded path to the cyclers
 * beneath it whose object name and class name both match. One record can configure several
 * cyclers, and a record that matches none is passed over silently.
 */
#include "game/generation/DynamicGenerationElement.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "game/entities/Cycler.hpp"

namespace vantor::application::generation {

namespace {
// Drops one trailing suffix, so "Saw(Clone)" compares as "Saw"; a name without it comes back
// unchanged. The result is a view into the caller's string and must not outlive it.
std::string_view WithoutClone(std::string_view name) {
    constexpr std::string_view clone = "(Clone)";
    if (name.size() >= clone.size() && name.substr(name.size() - clone.size()) == clone)
        name.remove_suffix(clone.size());
    return name;
}
}  // namespace

void DynamicGenerationElement::SetBlockInfo(const BlockData& data, int index) {
    const auto& r = data.dynamicGenerationElementData[static_cast<size_t>(index)];
    SetTransformInfo(r.transformInfo);
    SetCyclersInfo(r.cyclersData);
}

void DynamicGenerationElement::OnPooledCopyMade() { gameObject().GetComponentsInChildren(cyclers_, true); }

void DynamicGenerationElement::SetCyclersInfo(const std::vector<CyclerData>& cyclersData) {
    // No records leaves the cyclers' present settings untouched.
    if (cyclersData.empty()) return;
    cyclers_.clear();
    gameObject().GetComponentsInChildren(cyclers_, true);
    for (const CyclerData& record : cyclersData)
        for (entities::Cycler* c : cyclers_) {
            // The registered name takes precedence; TypeName only stands in for a class the
            // registry cannot name.
            std::string_view className = engine::ComponentRegistry::NameOf(typeid(*c));
            if (className.empty()) className = c->TypeName();
            if (WithoutClone(c->gameObject().name()) == record.name && className == record.cyclerTypeString)
                c->SetCyclerSettings(record);
        }
}

}  // namespace vantor::application::generation
