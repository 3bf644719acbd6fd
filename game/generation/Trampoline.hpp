#pragma once
// Kept so that older includes keep working; the class lives in game/generation/pickups/Boards.hpp.
#include "game/generation/pickups/Boards.hpp"
