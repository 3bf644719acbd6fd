/*
 * Forwards race timing from its owners and supplies a fallback level length.
 */
#include "game/entities/characters/RaceContext.hpp"

#include "engine/core/Time.hpp"
#include "game/managers/TimeManager.hpp"

namespace vantor::application::entities {

float RaceContext::TimeModification() { return managers::TimeManager::GetTimeModification(); }

float RaceContext::FrameTime() { return engine::Time::deltaTime(); }

// Without a source, 1e9 keeps the finish out of reach.
float RaceContext::LevelLength() { return levelLength ? levelLength() : 1e9f; }

}  // namespace vantor::application::entities
