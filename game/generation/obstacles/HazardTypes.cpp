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

void RegisterHazardTypes() {
    using framework::NodeTypes;
    NodeTypes::Register<Axe>("Vantor.Application.Generation.Axe");
    NodeTypes::Register<Axe1>("Vantor.Application.Generation.Axe1");
    NodeTypes::Register<Knife>("Vantor.Application.Generation.Knife");
    NodeTypes::Register<Poleaxe>("Vantor.Application.Generation.Poleaxe");
    NodeTypes::Register<PendulumHammer>("Vantor.Application.Generation.PendulumHammer");
    NodeTypes::Register<PendulumPoleaxe>("Vantor.Application.Generation.PendulumPoleaxe");
    NodeTypes::Register<PillarWithSpikes>("Vantor.Application.Generation.PillarWithSpikes");
    NodeTypes::Register<PillarWithSpikes1>("Vantor.Application.Generation.PillarWithSpikes1");
    NodeTypes::Register<Spikes>("Vantor.Application.Generation.Spikes");
    NodeTypes::Register<SawSlidingVertical1>("Vantor.Application.Generation.SawSlidingVertical1");
    NodeTypes::Register<CannonWall>("Vantor.Application.Generation.CannonWall");
    NodeTypes::Register<Treadmill>("Vantor.Application.Generation.Treadmill");
    NodeTypes::Register<DecelerationBoard>("Vantor.Application.Generation.DecelerationBoard");
    NodeTypes::Register<InvisibleWallBouncer>("Vantor.Application.Generation.InvisibleWallBouncer");
    NodeTypes::Register<Guillotine>("Vantor.Application.Generation.Guillotine");
    NodeTypes::Register<GuillotineHammer>("Vantor.Application.Generation.GuillotineHammer");
    NodeTypes::Register<GuillotineKnife>("Vantor.Application.Generation.GuillotineKnife");
    NodeTypes::Register<GuillotineRounded>("Vantor.Application.Generation.GuillotineRounded");
    NodeTypes::Register<PendulumHammer1>("Vantor.Application.Generation.PendulumHammer1");
    NodeTypes::Register<SawBig>("Vantor.Application.Generation.SawBig");
    NodeTypes::Register<SawSliding>("Vantor.Application.Generation.SawSliding");
    NodeTypes::Register<SawSlidingHorizontal>("Vantor.Application.Generation.SawSlidingHorizontal");
    NodeTypes::Register<SawSlidingVertical>("Vantor.Application.Generation.SawSlidingVertical");
    NodeTypes::Register<SpikesMoving>("Vantor.Application.Generation.SpikesMoving");
    NodeTypes::Register<LaserBase>("Vantor.Application.Generation.LaserBase");
    NodeTypes::Register<Laser>("Vantor.Application.Generation.Laser");
    NodeTypes::Register<LaserNoLight>("Vantor.Application.Generation.LaserNoLight");
    NodeTypes::Register<LaserRotation>("Vantor.Application.Generation.LaserRotation");
    NodeTypes::Register<LaserSlide>("Vantor.Application.Generation.LaserSlide");
    NodeTypes::Register<LaserSlideUp>("Vantor.Application.Generation.LaserSlideUp");
    NodeTypes::Register<TeslaBase>("Vantor.Application.Generation.TeslaBase");
    NodeTypes::Register<Tesla>("Vantor.Application.Generation.Tesla");
    NodeTypes::Register<TeslaMiddle>("Vantor.Application.Generation.TeslaMiddle");
    NodeTypes::Register<TeslaSlideUp>("Vantor.Application.Generation.TeslaSlideUp");
    NodeTypes::Register<TeslasSlideUp>("Vantor.Application.Generation.TeslasSlideUp");
    NodeTypes::Register<TeslaUp>("Vantor.Application.Generation.TeslaUp");
    NodeTypes::Register<RotatingShaft>("Vantor.Application.Generation.RotatingShaft");
    NodeTypes::Register<LongSmallShaft>("Vantor.Application.Generation.LongSmallShaft");
    NodeTypes::Register<ShortMediumShaft>("Vantor.Application.Generation.ShortMediumShaft");
    NodeTypes::Register<ShortSmallShaft>("Vantor.Application.Generation.ShortSmallShaft");
    NodeTypes::Register<ShortWideShaft>("Vantor.Application.Generation.ShortWideShaft");
    NodeTypes::Register<SlidingShaft>("Vantor.Application.Generation.SlidingShaft");
    NodeTypes::Register<SlidingShaftVertical>("Vantor.Application.Generation.SlidingShaftVertical");
    NodeTypes::Register<SlidingPillarVertical>("Vantor.Application.Generation.SlidingPillarVertical");
    NodeTypes::Register<Trap>("Vantor.Application.Generation.Trap");
    NodeTypes::Register<Bomb>("Vantor.Application.Generation.Bomb");
    NodeTypes::Register<Portal>("Vantor.Application.Generation.Portal");
    NodeTypes::Register<PortalsPair>("Vantor.Application.Generation.PortalsPair");
    NodeTypes::Register<Cannon>("Vantor.Application.Generation.Cannon");
    NodeTypes::Register<CannonBall>("Vantor.Application.Generation.CannonBall");
    NodeTypes::Register<FinishParticle>("Vantor.Application.Generation.FinishParticle");
    NodeTypes::Register<BoxingGlove>("Vantor.Application.Generation.BoxingGlove");
    NodeTypes::Register<BigJellyBoard>("Vantor.Application.Generation.BigJellyBoard");
    NodeTypes::Register<MediumJellyBoard>("Vantor.Application.Generation.MediumJellyBoard");
    NodeTypes::Register<SmallJellyBoard>("Vantor.Application.Generation.SmallJellyBoard");
    NodeTypes::Register<SquareJellyBoard>("Vantor.Application.Generation.SquareJellyBoard");
    NodeTypes::Register<StaticSmallJellyBoard>("Vantor.Application.Generation.StaticSmallJellyBoard");
    NodeTypes::Register<PassiveObstacle>("Vantor.Application.Generation.PassiveObstacle");
    NodeTypes::Register<BowlingPin>("Vantor.Application.Generation.BowlingPin");
    NodeTypes::Register<BowlingPin2>("Vantor.Application.Generation.BowlingPin2");
    NodeTypes::Register<Box>("Vantor.Application.Generation.Box");
    NodeTypes::Register<ShaftPassive>("Vantor.Application.Generation.ShaftPassive");
    NodeTypes::Register<RotatingShaftPassive>("Vantor.Application.Generation.RotatingShaftPassive");
    NodeTypes::Register<SpringShaftPassive>("Vantor.Application.Generation.SpringShaftPassive");
    NodeTypes::Register<Springboard>("Vantor.Application.Generation.Springboard");
    NodeTypes::Register<Trampoline>("Vantor.Application.Generation.Trampoline");
    NodeTypes::Register<AccelerationBoard>("Vantor.Application.Generation.AccelerationBoard");
    NodeTypes::Register<TutorialTrigger>("Vantor.Application.Generation.TutorialTrigger");
    NodeTypes::Register<Coin>("Vantor.Application.Generation.Coin");
    NodeTypes::Register<Key>("Vantor.Application.Generation.Key");
    NodeTypes::Register<Ring>("Vantor.Application.Generation.Ring");
    NodeTypes::Register<Plank>("Vantor.Application.Generation.Plank");
    NodeTypes::Register<PlankBar>("Vantor.Application.Generation.PlankBar");
    NodeTypes::Register<PlankBoard>("Vantor.Application.Generation.PlankBoard");
    NodeTypes::Register<Helicopter>("Vantor.Application.Generation.Helicopter");
    NodeTypes::Register<entities::PoolableParticle>("Vantor.Application.Entities.PoolableParticle");
    NodeTypes::Register<entities::TeslaHitParticle>("Vantor.Application.Entities.TeslaHitParticle");
    NodeTypes::Register<entities::BangParticle>("Vantor.Application.Entities.BangParticle");
    NodeTypes::Register<entities::CollisionParticle>("Vantor.Application.Entities.CollisionParticle");
    NodeTypes::Register<entities::RunParticle>("Vantor.Application.Entities.RunParticle");
    NodeTypes::Register<entities::LandingParticle>("Vantor.Application.Entities.LandingParticle");
    NodeTypes::Register<entities::JumpParticle>("Vantor.Application.Entities.JumpParticle");
    NodeTypes::Register<entities::KeyCollectedParticle>("Vantor.Application.Entities.KeyCollectedParticle");
    NodeTypes::Register<entities::JellyParticle>("Vantor.Application.Entities.JellyParticle");
    NodeTypes::Register<entities::PerfectParticle>("Vantor.Application.Entities.PerfectParticle");
    NodeTypes::Register<entities::PerfectParticleContainer>("Vantor.Application.Entities.PerfectParticleContainer");
    NodeTypes::Register<entities::WindParticle>("Vantor.Application.Entities.WindParticle");
    NodeTypes::Register<entities::Crown>("Vantor.Application.Entities.Crown");
    NodeTypes::Register<entities::Gravestone>("Vantor.Application.Entities.Gravestone");
    NodeTypes::Register<entities::CharacterCubes>("Vantor.Application.Entities.CharacterCubes");
    NodeTypes::Register<entities::ScalableChild>("Vantor.Application.Entities.ScalableChild");
    NodeTypes::Register<entities::PulsingGlow>("Vantor.Application.Entities.PulsingGlow");
    engine::ComponentRegistry::Register<entities::Rotator>("Vantor.Application.Entities.Rotator");
    NodeTypes::Register<SpeedReducingWall>("Vantor.Application.Generation.SpeedReducingWall");
    NodeTypes::Register<BotJumpTrigger>("Vantor.Application.Generation.BotJumpTrigger");
    engine::ComponentRegistry::Register<ContactRelay>("Vantor.Application.Generation.ContactRelay");
}

}  // namespace vantor::application::generation
