/*
 * Clears the pools of Element on PreReset, so the copies used by the previous course are back
 * before Reset builds the next one.
 */
#include "game/managers/ElementsManager.hpp"

#include "framework/managers/PoolsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/Element.hpp"

namespace vantor::application::managers {

void ElementsManager::Initialise() { Events::PreReset += framework::Function<&ElementsManager::OnPreReset>(); }

void ElementsManager::ReturnAll() { framework::PoolsManager::ClearPools<entities::Element>(); }

}  // namespace vantor::application::managers
