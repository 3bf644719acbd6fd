#pragma once
// Kept so that older includes keep working; the class lives in game/generation/obstacles/LaserBase.hpp.
#include "game/generation/obstacles/LaserBase.hpp"
