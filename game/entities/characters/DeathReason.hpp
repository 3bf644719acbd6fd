#pragma once
// Why a racer died: it decides the effect, whether the body stays visible and whether
// the player keeps control until the respawn.
namespace vantor::application::entities {

enum class DeathReason : int { Fall = 0,
                               Tesla = 1,
                               Weapon = 2,
                               Laser = 3 };

}  // namespace vantor::application::entities
