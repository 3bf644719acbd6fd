#pragma once
// engine/physics: colliders (box, sphere, capsule, static triangle mesh), rigid bodies
// (dynamic and kinematic, forces in four modes, explosion force, frozen axes), a layer
// collision matrix read from Settings/physics.yaml, ray casts and box sweeps against
// layer masks, and contact and trigger callbacks delivered to behaviours.
//
// Bullet does the work; no Bullet type appears in these headers. A PhysicsWorld is an
// engine module: it steps in the world's fixed step (so it follows the time scale) and
// colliders join and leave it as their components go live and dead.
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionMatrix.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
