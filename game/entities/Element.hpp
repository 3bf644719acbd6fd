#pragma once
// The common base of course elements, pole pieces, particles and the racer: the one
// family the reset returns to its pools in a single sweep.
#include "game/entities/Entity.hpp"

namespace vantor::application::entities {

class Element : public Entity {};

}  // namespace vantor::application::entities
