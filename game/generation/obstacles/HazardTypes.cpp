/*
 * Fills the type registries with the hazard, pickup and effect classes, so that a name read from
 * data can be turned into an object. It has to run before data naming these types is loaded. Most
 * classes go through NodeTypes, while Rotator and ContactRelay are handed to the engine's
 * ComponentRegistry with their names written out.
 */
#include "game/generation/obstacles/HazardTypes.hpp"

#include "engine/io/ComponentRegistry.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/generation/obstacles/NamedObstacles.hpp"
#include "game/generation/obstacles/AnimatedObstacles.hpp"
#include "game/generation/obstacles/LaserBase.hpp"
#include "game/generation/obstacles/Shaft.hpp"
#include "game/generation/obstacles/ReactiveObstacles.hpp"
#include "game/generation/obstacles/SpringObstacle.hpp"
#include "game/generation/obstacles/JellyBlock.hpp"
#include "game/generation/obstacles/PassiveObstacle.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/generation/pickups/Coin.hpp"
#include "game/generation/pickups/Key.hpp"
#include "game/generation/pickups/Ring.hpp"
#include "game/generation/pickups/Plank.hpp"
#include "game/generation/pickups/Helicopter.hpp"
#include "game/entities/effects/PoolableParticle.hpp"
#include "game/entities/effects/BangParticle.hpp"
#include "game/entities/effects/CollisionParticle.hpp"
#include "game/entities/effects/CharacterParticle.hpp"
#include "game/entities/effects/JellyParticle.hpp"
#include "game/entities/effects/PerfectParticle.hpp"
#include "game/entities/effects/WindParticle.hpp"
#include "game/entities/effects/Crown.hpp"
#include "game/entities/effects/Gravestone.hpp"
#include "game/entities/effects/CharacterCubes.hpp"
#include "game/entities/effects/ScalableChild.hpp"
#include "game/entities/effects/PulsingGlow.hpp"
#include "game/entities/effects/Rotator.hpp"
#include "game/generation/BotJumpTrigger.hpp"
#include "game/generation/SpeedReducingWall.hpp"
#include "game/generation/obstacles/ContactRelay.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::generation {

// Each call covers just the type between its angle brackets, so a base class and its variants need
// a line each. A new class that data should name needs its own line too.
void RegisterHazardTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<Axe>();
    NodeTypes::Register<Axe1>();
    NodeTypes::Register<Knife>();
    NodeTypes::Register<Poleaxe>();
    NodeTypes::Register<PendulumHammer>();
    NodeTypes::Register<PendulumPoleaxe>();
    NodeTypes::Register<PillarWithSpikes>();
    NodeTypes::Register<PillarWithSpikes1>();
    NodeTypes::Register<Spikes>();
    NodeTypes::Register<SawSlidingVertical1>();
    NodeTypes::Register<CannonWall>();
    NodeTypes::Register<Treadmill>();
    NodeTypes::Register<DecelerationBoard>();
    NodeTypes::Register<InvisibleWallBouncer>();
    // The next three are variants declared from Guillotine. They share its Awake, which hooks the
    // end of point 0 on the first cycler found, so their templates need that point to mark the
    // moment of impact.
    NodeTypes::Register<Guillotine>();
    NodeTypes::Register<GuillotineHammer>();
    NodeTypes::Register<GuillotineKnife>();
    NodeTypes::Register<GuillotineRounded>();
    // Raises GuillotineFallen just as the guillotines do, so a listener to that event must expect
    // either kind of sender.
    NodeTypes::Register<PendulumHammer1>();
    // Its first cycler needs at least three points; with fewer, neither the showing nor the hiding
    // event is hooked up. The showing event carries the time of point 0 and the hiding event that
    // of point 2.
    NodeTypes::Register<SawBig>();
    // Unlike SawBig it raises its events from its lifetime, not from a path: SawShown in OnCreate
    // and SawDestroyed in OnDestroy. The two variants that follow are declared from it.
    NodeTypes::Register<SawSliding>();
    NodeTypes::Register<SawSlidingHorizontal>();
    NodeTypes::Register<SawSlidingVertical>();
    // Hooks points 0 and 2 of its first cycler. A path with only two points would still raise
    // SpikeShown but never SpikeHidden.
    NodeTypes::Register<SpikesMoving>();
    NodeTypes::Register<LaserBase>();
    NodeTypes::Register<Laser>();
    NodeTypes::Register<LaserNoLight>();
    NodeTypes::Register<LaserRotation>();
    NodeTypes::Register<LaserSlide>();
    NodeTypes::Register<LaserSlideUp>();
    NodeTypes::Register<TeslaBase>();
    NodeTypes::Register<Tesla>();
    NodeTypes::Register<TeslaMiddle>();
    NodeTypes::Register<TeslaSlideUp>();
    NodeTypes::Register<TeslasSlideUp>();
    NodeTypes::Register<TeslaUp>();
    NodeTypes::Register<RotatingShaft>();
    NodeTypes::Register<LongSmallShaft>();
    NodeTypes::Register<ShortMediumShaft>();
    NodeTypes::Register<ShortSmallShaft>();
    NodeTypes::Register<ShortWideShaft>();
    NodeTypes::Register<SlidingShaft>();
    NodeTypes::Register<SlidingShaftVertical>();
    NodeTypes::Register<SlidingPillarVertical>();
    NodeTypes::Register<Trap>();
    NodeTypes::Register<Bomb>();
    NodeTypes::Register<Portal>();
    NodeTypes::Register<PortalsPair>();
    NodeTypes::Register<Cannon>();
    NodeTypes::Register<CannonBall>();
    NodeTypes::Register<FinishParticle>();
    NodeTypes::Register<BoxingGlove>();
    NodeTypes::Register<BigJellyBoard>();
    NodeTypes::Register<MediumJellyBoard>();
    NodeTypes::Register<SmallJellyBoard>();
    NodeTypes::Register<SquareJellyBoard>();
    NodeTypes::Register<StaticSmallJellyBoard>();
    NodeTypes::Register<PassiveObstacle>();
    NodeTypes::Register<BowlingPin>();
    NodeTypes::Register<BowlingPin2>();
    NodeTypes::Register<Box>();
    NodeTypes::Register<ShaftPassive>();
    NodeTypes::Register<RotatingShaftPassive>();
    NodeTypes::Register<SpringShaftPassive>();
    NodeTypes::Register<Springboard>();
    // Declared in pickups/Boards.hpp; the older Trampoline.hpp only includes that header.
    NodeTypes::Register<Trampoline>();
    NodeTypes::Register<AccelerationBoard>();
    NodeTypes::Register<TutorialTrigger>();
    NodeTypes::Register<Coin>();
    NodeTypes::Register<Key>();
    NodeTypes::Register<Ring>();
    NodeTypes::Register<Plank>();
    NodeTypes::Register<PlankBar>();
    NodeTypes::Register<PlankBoard>();
    NodeTypes::Register<Helicopter>();
    // From here to PulsingGlow the classes come from the entities namespace, hence the prefix, but
    // they share the registry used for the obstacles.
    NodeTypes::Register<entities::PoolableParticle>();
    NodeTypes::Register<entities::TeslaHitParticle>();
    NodeTypes::Register<entities::BangParticle>();
    NodeTypes::Register<entities::CollisionParticle>();
    NodeTypes::Register<entities::RunParticle>();
    NodeTypes::Register<entities::LandingParticle>();
    NodeTypes::Register<entities::JumpParticle>();
    NodeTypes::Register<entities::KeyCollectedParticle>();
    NodeTypes::Register<entities::JellyParticle>();
    NodeTypes::Register<entities::PerfectParticle>();
    NodeTypes::Register<entities::PerfectParticleContainer>();
    NodeTypes::Register<entities::WindParticle>();
    NodeTypes::Register<entities::Crown>();
    NodeTypes::Register<entities::Gravestone>();
    NodeTypes::Register<entities::CharacterCubes>();
    NodeTypes::Register<entities::ScalableChild>();
    NodeTypes::Register<entities::PulsingGlow>();
    // This registry is given the name as text, so the string has to match what templates say
    // letter for letter.
    engine::ComponentRegistry::Register<entities::Rotator>("Vantor.Application.Entities.Rotator");
    NodeTypes::Register<SpeedReducingWall>();
    NodeTypes::Register<BotJumpTrigger>();
    // The text repeats what ContactRelay::TypeName returns; change both together. Templates put
    // this component on colliders deep inside an obstacle, and without it those contacts would not
    // be passed up.
    engine::ComponentRegistry::Register<ContactRelay>("Vantor.Application.Generation.ContactRelay");
}

}  // namespace vantor::application::generation
