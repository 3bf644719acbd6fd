/*
 * Mirrors live colliders and rigid bodies into a Bullet world, steps it, writes the results back
 * to the transforms and turns contacts into callbacks. A solid collider under a body becomes part
 * of that body's shape; triggers and colliders without a body get a kinematic object of their own.
 * Transform change stamps tell moves made outside from the world's own writes. Queries read
 * Bullet's poses, so a transform moved since the last step counts only after SyncTransforms or the
 * next step.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define LEAPLINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAPLINE_ASAN 1
#endif
#endif
#if defined(LEAPLINE_ASAN)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "PhysicsState.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

using detail::BodyState;
using detail::ColliderState;
using detail::FromBt;
using detail::ToBt;

namespace detail {
namespace {
// Bullet's small blocks (broadphase proxies and tree nodes, pair algorithms) come and
// go whenever objects enter, leave or change sets in the broadphase, many times a
// second in a race. Freed blocks are kept in lists by size and handed out again, so
// the steady state takes nothing from the heap; the lists never shrink. Each block
// carries its size class in a header in front of it (Bullet frees without a size).
constexpr size_t kGranule = 16;
constexpr size_t kClasses = 64;  // blocks up to 1 KiB are recycled
// While a block waits on a list its link lies over the header, so the size class is lost until the
// block is handed out again and the header written anew.
struct FreeBlock {
    FreeBlock* next;
};
struct BlockLists {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
};
BlockLists& Lists() {
    static BlockLists* lists = new BlockLists;  // outlives every static Bullet object
    return *lists;
}

// Rounds up to whole granules: 1 and 16 bytes are class 1, 17 bytes are class 2, and 1008 bytes
// are class 63, the last that has a list. Larger blocks go back to the heap when freed.
size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }
// A fresh block of class `cls` with room for its header.
std::byte* NewBlock(size_t cls) {
    // The header takes a full granule, not just the size of its number, so the memory after it is
    // aligned to 16 bytes whenever the block is. Class 0 still gets one granule behind its header.
    return static_cast<std::byte*>(::operator new(kGranule + std::max<size_t>(cls, 1) * kGranule));
}

// Takes the first block off the list of the size's class, or makes a fresh one when the list is
// empty or the class has none. The lock is released before the heap is asked, so a slow allocation
// does not hold up other threads.
void* BulletAlloc(size_t size) {
    size_t cls = ClassOf(size);
    auto* head = static_cast<std::byte*>(nullptr);
    if (cls < kClasses) {
        BlockLists& l = Lists();
        std::lock_guard<std::mutex> g(l.lock);
        if (FreeBlock* b = l.free[cls]) {
            l.free[cls] = b->next;
            head = reinterpret_cast<std::byte*>(b);
        }
    }
    if (!head) head = NewBlock(cls);
#if defined(LEAPLINE_ASAN)
    if (cls < kClasses) ASAN_UNPOISON_MEMORY_REGION(head + kGranule, std::max<size_t>(cls, 1) * kGranule);
#endif
    *reinterpret_cast<size_t*>(head) = cls;
    return head + kGranule;
}

// Puts a block of class `cls` on its list; the caller holds the lists' lock.
void PushFree(BlockLists& l, std::byte* head, size_t cls) {
    // The header stays unpoisoned below, because the link is stored in it.
    auto* b = reinterpret_cast<FreeBlock*>(head);
    b->next = l.free[cls];
    l.free[cls] = b;
#if defined(LEAPLINE_ASAN)
    // A kept block is still a freed one to the sanitizer: a use after free inside
    // Bullet is reported as it would be without the lists.
    ASAN_POISON_MEMORY_REGION(head + kGranule, std::max<size_t>(cls, 1) * kGranule);
#endif
}

void BulletFree(void* p) {
    if (!p) return;
    std::byte* head = static_cast<std::byte*>(p) - kGranule;
    // The class must be read before PushFree, which overwrites it with the link.
    size_t cls = *reinterpret_cast<size_t*>(head);
    if (cls >= kClasses) {
        ::operator delete(head);
        return;
    }
    BlockLists& l = Lists();
    std::lock_guard<std::mutex> g(l.lock);
    PushFree(l, head, cls);
}
}  // namespace

void KeepRoomForOneObject() {
    // Its broadphase proxy and two tree nodes (its leaf and the inner node above it): the
    // lists then hold room for every object made even when all of them are in the world
    // at once, so a race reaching a new peak mid-way takes nothing. Fresh blocks, put
    // straight on the lists (taking and giving back would only cycle one already there).
    // Both are made 16-aligned, for which Bullet asks for a pointer and 15 bytes more.
    constexpr size_t aligned = sizeof(void*) + 15;
    const size_t sizes[] = {sizeof(btDbvtProxy) + aligned, sizeof(btDbvtNode) + aligned, sizeof(btDbvtNode) + aligned};
    BlockLists& l = Lists();
    std::lock_guard<std::mutex> g(l.lock);
    // Each call adds three blocks, so n objects made leave room for n proxies and 2n tree nodes.
    // Should proxy and node fall into the same class the sum still holds, as each has a block of
    // its own.
    for (size_t size : sizes) {
        size_t cls = ClassOf(size);
        std::byte* head = NewBlock(cls);
        *reinterpret_cast<size_t*>(head) = cls;
        PushFree(l, head, cls);
    }
}

// The constructors that make Bullet objects call this too, because static objects in other source
// files can be built before this file's own statics. The local static makes the switch happen
// once.
void EnsureBulletAllocator() {
    static const bool routed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)routed;
}

// Before main as well, so nothing Bullet makes is freed by a different allocator.
static const bool g_allocatorRouted = (EnsureBulletAllocator(), true);
}  // namespace detail

namespace {

// Pairs only form where the layers collide and at least one side is a body; a body
// never meets its own trigger colliders.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One contact point with its colliders put in id order. Gather fills these in the order Bullet
// lists its manifolds; seq keeps that order within a pair, because std::sort does not keep equal
// elements in place.
struct RawPoint {
    Collider* a;
    Collider* b;
    uint32_t seq;
    bool trigger;
    ContactPoint cp;  // normal points towards a
};

// Two touching colliders, a having the lower id. The ids and generations are copied so that
// Compare needs no collider pointer. first and count mark the pair's slice of the point list built
// with it: prev goes with prevPoints, cur with curPoints.
struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint32_t idA = 0, idB = 0, genA = 0, genB = 0;
    GameObject* bodyObjectA = nullptr;  // the bodies' objects, receivers beside the colliders'
    GameObject* bodyObjectB = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;
};

// The generation is part of the identity: a collider that left and came back between two steps has
// a higher one, so its old pair ends and a new one begins, even when it touches the same partner
// again.
int Compare(const Pair& x, const Pair& y) {
    if (x.idA != y.idA) return x.idA < y.idA ? -1 : 1;
    if (x.genA != y.genA) return x.genA < y.genA ? -1 : 1;
    if (x.idB != y.idB) return x.idB < y.idB ? -1 : 1;
    if (x.genB != y.genB) return x.genB < y.genB ? -1 : 1;
    return 0;
}

enum class EventKind { TriggerEnter,
                       TriggerStay,
                       TriggerExit,
                       CollisionEnter,
                       CollisionExit };

bool Near(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-4f))); }
bool Near(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// An out of range layer gives group 0, which matches no mask, so such an object meets nothing.
// Layer 3 gives 8.
int Group(int layer) { return layer >= 0 && layer < Layers::Count ? static_cast<int>(1u << layer) : 0; }

bool LayerIn(LayerMask mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)); }

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written
// through when made: over 4 MB resident for a course that keeps about a hundred contacts
// at its busiest. Past the pools Bullet takes blocks from its allocator, the same objects.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

// Room kept for a race's busiest step, well above what the longest courses reach (about
// 40 solver bodies, 130 contact constraints, 130 contact points, 130 objects in the world).
// Bullet sizes most of its step arrays to the exact count each time one grows, so every
// new peak of a race took a fresh block from the heap; with this room none does.
constexpr int kStepBodies = 128;
constexpr int kStepContacts = 256;
constexpr int kWorldObjects = 2048;
// Sweep and ray lists the callers keep: the busiest sweep collects about 8 hits.
constexpr size_t kQueryHits = 32;

// Reserves the solver's work arrays up front. They are protected members of Bullet's solver, which
// is why this is a subclass.
struct Solver : btSequentialImpulseConstraintSolver {
    Solver() {
        m_tmpSolverBodyPool.reserve(kStepBodies);
        m_tmpSolverContactConstraintPool.reserve(kStepContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kStepContacts);
        m_orderTmpConstraintPool.reserve(2 * kStepContacts);  // contacts and their friction
        m_orderFrictionConstraintPool.reserve(kStepContacts);
    }
};

struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(PoolSizes().m_defaultMaxPersistentManifoldPoolSize);
    }
};

struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void KeepRoom() {
        m_collisionObjects.reserve(kWorldObjects);
        // The island pass sizes its union-find to the objects in the world.
        getSimulationIslandManager()->getUnionFind().allocate(kWorldObjects);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    // Declared after the parts it is built from, so that on destruction it goes before its solver,
    // broadphase, dispatcher and configuration.
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Scratch lists are members so that they keep their memory between calls; their contents mean
    // nothing once the call that filled them is over.
    std::vector<Collider*> scratchColliders;
    std::vector<Collider*> scratchSolids;
    std::vector<Collider*> scratchOrphans;

    std::vector<RawPoint> raw;
    // prev holds the pairs of the last step and cur those being gathered; Dispatch swaps them at
    // the end. Both must stay in Compare's order, as Diff merges them in one pass.
    std::vector<Pair> prev, cur;
    std::vector<ContactPoint> prevPoints, curPoints;
    std::vector<uint32_t> exits, enters, stays;
    // Send fills this anew for each side of a pair. A behaviour that wants to keep the contacts
    // has to copy them, since the next collision event overwrites them.
    Collision collision;
    bool stepping = false;

    explicit Impl(PhysicsWorld& o) : owner(o) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Still objects keep their boxes; moved ones are woken and updated (see Sync).
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(ToBt(o.gravity_));
        collision.contacts.reserve(8);
        dynamics.KeepRoom();
        colliders.reserve(kWorldObjects);
        bodies.reserve(kStepBodies);
        raw.reserve(kStepContacts);
        for (auto* pairs : {&prev, &cur}) pairs->reserve(kStepContacts);
        for (auto* points : {&prevPoints, &curPoints}) points->reserve(kStepContacts);
        for (auto* list : {&exits, &enters, &stays}) list->reserve(kStepContacts);
    }

    // The body an object belongs to: itself for a body's object, the collider's body for a trigger
    // on a body. Null means the collider stands alone.
    static Rigidbody* BodyOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::UserBody) return static_cast<Rigidbody*>(o->getUserPointer());
        if (o->getUserIndex() == detail::UserCollider) return State(*static_cast<Collider*>(o->getUserPointer())).body;
        return nullptr;
    }

    // --- placement ---------------------------------------------------------------

    Rigidbody* FindBody(const Collider& c) const {
        // Walks from the collider's own object towards the root, so the nearest body wins. Only
        // bodies already in this world count, which lets RemoveBody clear a body's world and then
        // have its colliders find the next one up.
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components())
                if (auto* rb = CastComponent<Rigidbody>(comp.get()); rb && State(*rb).world == &owner) return rb;
        return nullptr;
    }

    int ColliderMask(const Collider& c) const {
        const ColliderState& s = State(c);
        // A trigger on a body goes quiet with the body's detectCollisions; the body's solid
        // colliders are covered by ApplyBodyFilterAndAdd.
        if (s.body && !s.body->detectCollisions()) return 0;
        return static_cast<int>(owner.matrix_.Mask(s.layer));
    }

    void AddOwnObject(Collider& c) {
        ColliderState& s = State(c);
        // Callers take the old object out of the dynamics world first, so the simulation no longer
        // uses the retired shape.
        s.retired.reset();
        s.retiredArrays.reset();
        s.layer = c.gameObject().layer();
        if (!s.shape) return;  // an empty mesh: nothing to collide with
        if (!s.object) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape.get());
            s.object = std::make_unique<btRigidBody>(info);
            s.object->setUserPointer(&c);
            s.object->setUserIndex(detail::UserCollider);
        } else {
            s.object->setCollisionShape(s.shape.get());
        }
        btRigidBody& o = *s.object;
        // Kinematic: when such a collider is moved Bullet derives its velocity from the
        // move, so what it hits is pushed rather than only pried apart.
        int flags = (o.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE) |
                    btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        // The flag was cleared above first, since the object is reused and may have been a trigger
        // before.
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        btTransform pose = detail::ColliderWorldPose(c);
        // World and interpolation pose are set alike and the velocities cleared, so appearing
        // somewhere does not count as a move from the old place and pushes nothing.
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        int mask = ColliderMask(c);
        // Group and mask are fixed when an object is added, so a new layer or matrix means taking
        // it out and adding it again. A mask of 0 stops contacts only: ray casts and sweeps filter
        // by collider layer in MayAccept and can still find the object.
        dynamics.addRigidBody(&o, mask ? Group(s.layer) : 0, mask);
        // It starts asleep, and sleeping objects get no automatic box update, so the box is
        // brought up to date by hand below.
        o.forceActivationState(ISLAND_SLEEPING);
        s.awake = false;
        s.inDynamics = true;
        s.stamp = c.transform().changeStamp();
        dynamics.updateSingleAabb(&o);
    }

    void RemoveOwnObject(Collider& c) {
        ColliderState& s = State(c);
        if (!s.inDynamics) return;
        dynamics.removeRigidBody(s.object.get());
        s.inDynamics = false;
    }

    // Joins the collider to its body's shape, or gives it an object of its own.
    void Attach(Collider& c) {
        ColliderState& s = State(c);
        Rigidbody* rb = FindBody(c);
        s.body = rb;
        // Only solids join the body's shape. A trigger keeps its own object, because the flag that
        // turns off contact response belongs to a whole Bullet object; s.body is still set, so the
        // pair filter can keep it from meeting its own body.
        if (rb && !c.isTrigger()) {
            State(*rb).solids.push_back(&c);
            RebuildBody(*rb);
        } else {
            AddOwnObject(c);
        }
    }

    void Detach(Collider& c) {
        ColliderState& s = State(c);
        if (s.body && !c.isTrigger()) {
            auto& solids = State(*s.body).solids;
            auto it = std::find(solids.begin(), solids.end(), &c);
            if (it != solids.end()) {
                solids.erase(it);
                s.childIndex = -1;
                // The body's shape refers to its colliders' shapes by raw pointer, so it is
                // rebuilt while this collider's shape still exists.
                RebuildBody(*s.body);
            }
        } else {
            RemoveOwnObject(c);
        }
        s.childIndex = -1;
        s.body = nullptr;
    }

    // Puts a standalone object back in with its current layer and mask. The generation is left
    // alone, so a pair still touching after the next step carries on without an exit and an enter.
    // A solid part of a body only records its layer, as the layer of the body's object decides
    // what the body meets.
    void Refilter(Collider& c) {
        ColliderState& s = State(c);
        if (s.childIndex >= 0 || !s.inDynamics) {
            s.layer = c.gameObject().layer();
            return;
        }
        RemoveOwnObject(c);
        AddOwnObject(c);
    }

    // Pose of a body's shape: its object's pose moved to the centre of mass.
    static btTransform BodyPose(const Rigidbody& b) {
        // With com (0, 1, 0) on an unturned object at (5, 0, 0) the Bullet body stands at (5, 1,
        // 0); WriteBack subtracts the same offset.
        const Transform& t = b.transform();
        Quaternion q = glm::normalize(t.rotation());
        return ToBt(t.position() + q * State(b).com, q);
    }

    static void RelativePose(const Rigidbody& b, const Collider& c, Vector3& center, Quaternion& rotation) {
        const Transform& bt = b.transform();
        Quaternion inv = glm::inverse(glm::normalize(bt.rotation()));
        // Rotation and translation are taken out, but the body object's scale is not, so the
        // offset is in world units, as the already scaled shapes are.
        center = inv * (c.transform().TransformPoint(c.shapeCenter()) - bt.position());
        rotation = glm::normalize(inv * c.transform().rotation());
    }

    void ApplyBodyFilterAndAdd(Rigidbody& b) {
        BodyState& s = State(b);
        s.layer = b.gameObject().layer();
        bool solid = !s.children.empty() && b.detectCollisions();
        // A body without any shape, or with detectCollisions off, stays in the world with mask 0:
        // it is still simulated but makes no contacts.
        int mask = solid ? static_cast<int>(owner.matrix_.Mask(s.layer)) : 0;
        dynamics.addRigidBody(s.body.get(), mask ? Group(s.layer) : 0, mask);
        // Bullet then never puts the body to sleep, so even one at rest is simulated and has its
        // box updated every step.
        s.body->forceActivationState(DISABLE_DEACTIVATION);
        s.inDynamics = true;
        b.ApplyGravity();
    }

    // Rebuilds the compound shape, mass and flags of a body and puts it (back) in.
    void RebuildBody(Rigidbody& b) {
        BodyState& s = State(b);
        btRigidBody& body = *s.body;
        // The body leaves the world before its shape changes, because Bullet's box, cached pairs
        // and contact points were made for the old one; ApplyBodyFilterAndAdd puts it back at the
        // end.
        if (s.inDynamics) {
            dynamics.removeRigidBody(&body);
            s.inDynamics = false;
        }
        btCompoundShape& comp = *s.compound;
        while (comp.getNumChildShapes() > 0) comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);

        Vector3 sum(0.0f);
        int n = 0;
        // The first pass brings each shape and offset up to date and adds up the centres. The
        // second numbers the children, since empty meshes are left out and an index must match the
        // shape's place in the compound.
        for (Collider* c : s.solids) {
            ColliderState& cs = State(*c);
            RefreshShape(*c, c->transform().lossyScale());
            cs.shapeDirty = false;
            cs.childIndex = -1;
            RelativePose(b, *c, cs.localCenter, cs.localRotation);
            cs.stamp = c->transform().changeStamp();
            // An empty mesh stays in solids with childIndex -1, so it can take part once it is
            // filled, but it does not shift the centre of mass.
            if (!cs.shape) continue;
            sum += cs.localCenter;
            ++n;
        }
        // The centre of mass: the middle of the colliders (unweighted; good enough for
        // the props and pieces this game throws about).
        s.com = n ? sum / float(n) : Vector3(0.0f);
        s.children.clear();
        for (Collider* c : s.solids) {
            ColliderState& cs = State(*c);
            if (!cs.shape) continue;
            cs.childIndex = static_cast<int>(s.children.size());
            s.children.push_back(c);
        }
        // One collider lined up with its body (the usual case) is the body's shape
        // itself: Bullet's compound pairs allocate whenever they meet something new.
        s.direct = s.children.size() == 1 && Near(State(*s.children[0]).localRotation, Quaternion(1, 0, 0, 0));
        // Used directly, the shape sits at the body's origin, which is right because com is then
        // this collider's own centre. Two colliders at x = 0 and x = 2 instead give com x = 1 and
        // children at -1 and 1.
        if (s.direct) {
            body.setCollisionShape(State(*s.children[0]).shape.get());
        } else {
            for (Collider* c : s.children) {
                ColliderState& cs = State(*c);
                comp.addChildShape(ToBt(cs.localCenter - s.com, cs.localRotation), cs.shape.get());
            }
            body.setCollisionShape(&comp);
        }

        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.isKinematic()) {
            // Mass 0 marks the body static in Bullet, so the flags are set after it to leave it
            // kinematic only.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(flags);
            // Inertia is worked out from the collision shape, so this has to come after the shape
            // is set.
            SetMassProps(b);
            // Fast small things (cannon balls under huge forces) sweep instead of
            // jumping through thin walls: once a step moves a body by more than half its
            // smallest size.
            float r = 0;
            if (!s.children.empty()) {
                btVector3 mn, mx;
                body.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 e = (mx - mn) * 0.5f;
                r = std::min({e.x(), e.y(), e.z()});
            }
            // A shape with a box of 1 by 0.4 by 0.6 gives r = 0.2: a step longer than 0.2 is swept
            // with a ball of radius 0.18. Without children r is 0, which turns sweeping off.
            body.setCcdMotionThreshold(r);
            body.setCcdSweptSphereRadius(r * 0.9f);
        }
        body.setDamping(std::clamp(b.drag(), 0.0f, 1.0f), std::clamp(b.angularDrag(), 0.0f, 1.0f));
        // World gravity is switched off per body, and ApplyGravity is called once the body is in.
        // The flag has to be set before addRigidBody, which would otherwise assign the world's
        // gravity.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.ApplyFactors();
        btTransform pose = BodyPose(b);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        s.stamp = b.transform().changeStamp();
        ApplyBodyFilterAndAdd(b);
        // By now the body uses the new shapes, so those that were replaced can be freed.
        for (Collider* c : s.solids) {
            State(*c).retired.reset();
            State(*c).retiredArrays.reset();
        }
    }

    static void SetMassProps(Rigidbody& b) {
        BodyState& s = State(b);
        // Bullet treats mass 0 as immovable, so a dynamic body gets at least a tiny mass.
        float mass = std::max(b.mass(), 1e-6f);
        btVector3 inertia(0, 0, 0);
        // The fallback is a solid ball's 2/5 * m * r * r with r = 0.5, which is 0.1 * m; with zero
        // inertia Bullet would not let the body turn at all.
        if (!s.children.empty()) s.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a body with no shape: a half-unit ball
        s.body->setMassProps(mass, inertia);
        s.body->updateInertiaTensor();
    }

    void AddBodyObject(Rigidbody& b) {
        BodyState& s = State(b);  // its Bullet object is made with the component
        // RemoveBody saved these, so a body that leaves and returns keeps its motion; RebuildBody
        // clears them again if the body is kinematic.
        s.body->setLinearVelocity(ToBt(b.velocity_));
        s.body->setAngularVelocity(ToBt(b.angularVelocity_));
    }

    // --- contacts ------------------------------------------------------------------

    static Collider* Resolve(const btCollisionObject* o, int index) {
        if (o->getUserIndex() == detail::UserCollider) return static_cast<Collider*>(o->getUserPointer());
        if (o->getUserIndex() == detail::UserBody) {
            auto& children = State(*static_cast<Rigidbody*>(o->getUserPointer())).children;
            if (children.empty()) return nullptr;
            // A body whose collider is used directly gets no child number from Bullet, only -1 or
            // a triangle number, so anything out of range means the first child.
            if (index < 0 || index >= static_cast<int>(children.size())) index = 0;
            return children[static_cast<size_t>(index)];
        }
        return nullptr;
    }

    // Turns Bullet's contact points into pairs sorted by collider id, with each pair's points in
    // one run of curPoints. Bullet groups points by manifold and not by collider pair, which is
    // why the points are sorted first and the pairs cut from the sorted list.
    void Gather() {
        raw.clear();
        uint32_t seq = 0;
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            int np = man->getNumContacts();
            // A manifold can exist as soon as two boxes overlap, so one without points is no
            // contact yet.
            if (np == 0) continue;
            const btCollisionObject* o0 = man->getBody0();
            const btCollisionObject* o1 = man->getBody1();
            for (int p = 0; p < np; ++p) {
                const btManifoldPoint& pt = man->getContactPoint(p);
                Collider* c0 = Resolve(o0, pt.m_index0);
                Collider* c1 = Resolve(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool trigger = c0->isTrigger() || c1->isTrigger();
                // Triggers are exact: overlapping shapes only, never near misses.
                if (pt.getDistance() > (trigger ? 0.0f : ContactOffset)) continue;
                RawPoint r;
                r.trigger = trigger;
                r.seq = seq++;
                r.cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                r.cp.separation = pt.getDistance();
                Vector3 n = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
                // The lower id becomes a, so the same two colliders give the same pair whichever
                // way round Bullet holds them, and the normal is flipped to match.
                if (c0->id() < c1->id()) {
                    r.a = c0;
                    r.b = c1;
                    r.cp.normal = n;
                } else {
                    r.a = c1;
                    r.b = c0;
                    r.cp.normal = -n;
                }
                raw.push_back(r);
            }
        }
        // Sorting by the two ids also satisfies Compare, which looks at generations in between:
        // within one step a collider has a single generation, so equal ids mean equal generations.
        // Diff relies on this order.
        std::sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
            if (x.a->id() != y.a->id()) return x.a->id() < y.a->id();
            if (x.b->id() != y.b->id()) return x.b->id() < y.b->id();
            return x.seq < y.seq;
        });
        cur.clear();
        curPoints.clear();
        for (const RawPoint& r : raw) {
            // A new pair starts where either collider changes; first is taken before the point is
            // pushed, so it indexes the pair's first point.
            if (cur.empty() || cur.back().a != r.a || cur.back().b != r.b) {
                Pair p;
                p.a = r.a;
                p.b = r.b;
                const ColliderState& sa = State(*r.a);
                const ColliderState& sb = State(*r.b);
                p.idA = r.a->id();
                p.idB = r.b->id();
                p.genA = sa.generation;
                p.genB = sb.generation;
                p.bodyObjectA = sa.body ? &sa.body->gameObject() : nullptr;
                p.bodyObjectB = sb.body ? &sb.body->gameObject() : nullptr;
                p.trigger = r.trigger;
                p.first = static_cast<uint32_t>(curPoints.size());
                cur.push_back(p);
            }
            curPoints.push_back(r.cp);
            ++cur.back().count;
        }
    }

    // Merges two sorted lists. With prev = {1-2, 1-4} and cur = {1-2, 1-3}, pair 1-2 matches, 1-3
    // sorts before 1-4 and is an enter, and 1-4 is left over as an exit. The results are indices:
    // exits into prev, enters and stays into cur.
    void Diff() {
        exits.clear();
        enters.clear();
        stays.clear();
        size_t i = 0, j = 0;
        while (i < prev.size() || j < cur.size()) {
            int cmp = i == prev.size() ? 1 : j == cur.size() ? -1
                                                             : Compare(prev[i], cur[j]);
            if (cmp < 0) {
                exits.push_back(static_cast<uint32_t>(i++));
            } else if (cmp > 0) {
                enters.push_back(static_cast<uint32_t>(j));
                // A trigger gets its first stay in the same step as its enter; solid pairs get no
                // stay at all.
                if (cur[j].trigger) stays.push_back(static_cast<uint32_t>(j));
                ++j;
            } else {
                if (cur[j].trigger) stays.push_back(static_cast<uint32_t>(j));
                ++i;
                ++j;
            }
        }
    }

    Vector3 VelocityOf(const Collider& c) const {
        const ColliderState& s = State(c);
        // A dynamic body's velocity from before the step: what it hit with, not what
        // the solver left of it.
        if (s.body && s.childIndex >= 0)
            return s.body->isKinematic() ? s.body->velocity() : FromBt(State(*s.body).stepStartVelocity);
        // For a collider standing alone this is the velocity Bullet derived from its last move;
        // one that has come to rest reads zero.
        if (s.object && s.inDynamics) return FromBt(s.object->getLinearVelocity());
        return Vector3(0.0f);
    }

    // Walks by index and reads the size afresh each time, because a callback may add components to
    // the object and so move the array.
    static void SendTo(GameObject& go, EventKind kind, Collider& other, const Collision& col) {
        auto& comps = go.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* b = CastComponent<Behaviour>(comps[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            switch (kind) {
                case EventKind::TriggerEnter: b->OnTriggerEnter(other); break;
                case EventKind::TriggerStay: b->OnTriggerStay(other); break;
                case EventKind::TriggerExit: b->OnTriggerExit(other); break;
                case EventKind::CollisionEnter: b->OnCollisionEnter(col); break;
                case EventKind::CollisionExit: b->OnCollisionExit(col); break;
            }
        }
    }

    void Send(EventKind kind, const Pair& p, const std::vector<ContactPoint>& points, bool sideA) {
        Collider& self = sideA ? *p.a : *p.b;
        Collider& other = sideA ? *p.b : *p.a;
        GameObject* bodyObject = sideA ? p.bodyObjectA : p.bodyObjectB;
        // Trigger events carry only the other collider, so the shared Collision is filled for
        // collision events alone.
        if (kind == EventKind::CollisionEnter || kind == EventKind::CollisionExit) {
            collision.collider = &other;
            collision.gameObject = &other.gameObject();
            collision.thisCollider = &self;
            collision.contacts.clear();
            collision.relativeVelocity = Vector3(0.0f);
            // An exit leaves contacts empty and the relative velocity zero.
            if (kind == EventKind::CollisionEnter) {
                // Seen from the receiver: self moving at (3, 0, 0) into something at rest gives
                // (3, 0, 0), and the other side hears (-3, 0, 0).
                collision.relativeVelocity = VelocityOf(self) - VelocityOf(other);
                for (uint32_t k = 0; k < p.count; ++k) {
                    ContactPoint cp = points[p.first + k];
                    if (!sideA) cp.normal = -cp.normal;
                    collision.contacts.push_back(cp);
                }
            }
        }
        GameObject& own = self.gameObject();
        SendTo(own, kind, other, collision);
        // The body's object hears it too, unless the collider sits on that same object, which
        // would then be told twice.
        if (bodyObject && bodyObject != &own) SendTo(*bodyObject, kind, other, collision);
    }

    // True while both colliders are still in the world as they were when gathered. Leaving raises
    // the generation, so one that left and came back within the callbacks also fails.
    bool Current(const Pair& p) const {
        return State(*p.a).generation == p.genA && State(*p.b).generation == p.genB && State(*p.a).world &&
               State(*p.b).world;
    }

    // Exits go out before enters and enters before stays, each in id order; within a pair side a,
    // the lower id, hears first.
    void Dispatch() {
        for (uint32_t i : exits) {
            const Pair& p = prev[i];
            EventKind k = p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit;
            Send(k, p, prevPoints, true);
            Send(k, p, prevPoints, false);
        }
        for (uint32_t j : enters) {
            const Pair& p = cur[j];
            EventKind k = p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
            Send(k, p, curPoints, true);
            Send(k, p, curPoints, false);
        }
        for (uint32_t j : stays) {
            const Pair& p = cur[j];
            // A side taken out by an earlier callback of this step is not staying.
            if (!Current(p)) continue;
            Send(EventKind::TriggerStay, p, curPoints, true);
            if (!Current(p)) continue;
            Send(EventKind::TriggerStay, p, curPoints, false);
        }
        // Swapped rather than copied, so both lists keep their memory. Pairs and points have to
        // change places together, because first indexes the points.
        std::swap(prev, cur);
        std::swap(prevPoints, curPoints);
    }

    // A destroyed collider must not be named by a later exit.
    void Purge(const Collider& c) {
        auto gone = [&](const Pair& p) { return p.a == &c || p.b == &c; };
        prev.erase(std::remove_if(prev.begin(), prev.end(), gone), prev.end());
        cur.erase(std::remove_if(cur.begin(), cur.end(), gone), cur.end());
    }

    // --- stepping -------------------------------------------------------------------

    // Returns true when the collider moved (or was resized) since it was last mirrored.
    bool SyncOwnObject(Collider& c) {
        ColliderState& s = State(c);
        uint64_t stamp = c.transform().changeStamp();
        if (stamp == s.stamp && !s.shapeDirty) return false;
        s.stamp = stamp;
        ShapeUpdate u = RefreshShape(c, c.transform().lossyScale());
        s.shapeDirty = false;
        if (u == ShapeUpdate::Replaced) {
            RemoveOwnObject(c);
            AddOwnObject(c);
        }
        // Only the world pose is set; the interpolation pose stays where it was, and from the
        // difference Bullet gets the velocity of the move.
        if (s.inDynamics) s.object->setWorldTransform(detail::ColliderWorldPose(c));
        return true;
    }

    void SyncColliders() {
        for (Collider* c : colliders) {
            ColliderState& s = State(*c);
            if (s.childIndex >= 0 || (s.body && !c->isTrigger())) continue;  // moves with its body
            if (c->gameObject().layer() != s.layer) Refilter(*c);
            // Moved, perhaps by being put under a body (templates are assembled that way).
            if (c->transform().changeStamp() != s.stamp && FindBody(*c) != s.body) {
                // Neither call raises the generation, so contacts that last carry on across the
                // change of body.
                Detach(*c);
                Attach(*c);
                continue;
            }
            if (!s.inDynamics) {
                SyncOwnObject(*c);  // an empty mesh may have been filled
                continue;
            }
            // movedPending tells of a move or resize that was mirrored before the step and has
            // used up its stamp. Without it the collider would look still here and its object
            // would stay asleep.
            bool moved = SyncOwnObject(*c) || s.movedPending;
            s.movedPending = false;
            if (!s.inDynamics) continue;
            btRigidBody& o = *s.object;
            if (moved) {
                // The object is woken once, at the first step with a move. The first step without
                // one clears its velocity and lets it sleep, so a later contact is not pushed by
                // the old move.
                if (!s.awake) {
                    o.forceActivationState(ACTIVE_TAG);
                    s.awake = true;
                }
            } else if (s.awake) {
                // Still again: no velocity left to push with, and no more box updates.
                o.setLinearVelocity(btVector3(0, 0, 0));
                o.setAngularVelocity(btVector3(0, 0, 0));
                o.setInterpolationWorldTransform(o.getWorldTransform());
                o.forceActivationState(ISLAND_SLEEPING);
                s.awake = false;
            }
        }
    }

    // Returns false when the body had to be rebuilt (a child shape was replaced).
    bool SyncChildren(Rigidbody& b) {
        BodyState& s = State(b);
        bool changed = false;
        for (size_t i = 0; i < s.children.size(); ++i) {
            Collider& c = *s.children[i];
            ColliderState& cs = State(c);
            uint64_t stamp = c.transform().changeStamp();
            if (stamp == cs.stamp && !cs.shapeDirty) continue;
            cs.stamp = stamp;
            ShapeUpdate u = RefreshShape(c, c.transform().lossyScale());
            cs.shapeDirty = false;
            if (u == ShapeUpdate::Replaced) {
                // Rebuilding refreshes every child and refills the list being walked, so the loop
                // has to stop here.
                RebuildBody(b);
                return false;
            }
            Vector3 center;
            Quaternion rotation;
            RelativePose(b, c, center, rotation);
            // A changed stamp does not prove that the child moved on its body, so the relative
            // pose decides.
            if (u == ShapeUpdate::Same && Near(center, cs.localCenter) && Near(rotation, cs.localRotation)) continue;
            if (s.direct) {
                // Only the size changed (in place) or the collider moved on the body: the
                // latter moves the centre of mass too.
                if (Near(center, cs.localCenter) && Near(rotation, cs.localRotation)) continue;
                RebuildBody(b);
                return false;
            }
            cs.localCenter = center;
            cs.localRotation = rotation;
            // The compound's box is worked out once after the loop instead of for each child.
            // s.com stays as it was until the next RebuildBody.
            s.compound->updateChildTransform(static_cast<int>(i), ToBt(center - s.com, rotation), false);
            changed = true;
        }
        if (changed) s.compound->recalculateLocalAabb();
        return true;
    }

    void SyncBodies() {
        for (Rigidbody* b : bodies) {
            BodyState& s = State(*b);
            if (!s.inDynamics) continue;
            if (b->gameObject().layer() != s.layer) {
                dynamics.removeRigidBody(s.body.get());
                ApplyBodyFilterAndAdd(*b);
            }
            SyncChildren(*b);
            Transform& t = b->transform();
            // A requested move goes through the transform, so the stamp check below picks it up
            // like any other move. With just one of the two set, the other keeps its present
            // value.
            if (s.hasMovePosition || s.hasMoveRotation) {
                t.SetPositionAndRotation(s.hasMovePosition ? s.movePosition : t.position(),
                                         s.hasMoveRotation ? s.moveRotation : t.rotation());
                s.hasMovePosition = s.hasMoveRotation = false;
            }
            btRigidBody& body = *s.body;
            uint64_t stamp = t.changeStamp();
            if (stamp != s.stamp) {
                s.stamp = stamp;
                btTransform pose = BodyPose(*b);
                body.setWorldTransform(pose);
                // A kinematic body keeps its last pose as the start of the move, which is
                // where its velocity comes from; a dynamic one simply jumps.
                if (!b->isKinematic()) body.setInterpolationWorldTransform(pose);
            }
            // Kept from before the step: VelocityOf reports the impact velocity from it, and
            // WriteBack puts frozen axes back to it.
            s.stepStartVelocity = body.getLinearVelocity();
            s.stepStartPosition = body.getWorldTransform().getOrigin();
            s.stepStartRotation = body.getWorldTransform().getRotation();
        }
    }

    void WriteBack() {
        for (Rigidbody* b : bodies) {
            BodyState& s = State(*b);
            // The transform leads a kinematic body and Bullet leads a dynamic one, so only the
            // latter is written back.
            if (!s.inDynamics || b->isKinematic()) continue;
            btRigidBody& body = *s.body;
            btTransform pose = body.getWorldTransform();
            uint32_t c = b->constraints();
            if (c & (FreezePosition | FreezeRotation)) {
                btVector3 o = pose.getOrigin();
                // The shift relies on the X, Y and Z position flags being neighbouring bits. What
                // is restored is the centre of mass, to where it stood before the step.
                for (int axis = 0; axis < 3; ++axis)
                    if (c & (FreezePositionX << axis)) o[axis] = s.stepStartPosition[axis];
                pose.setOrigin(o);
                if ((c & FreezeRotation) == FreezeRotation) pose.setRotation(s.stepStartRotation);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
            }
            Quaternion q = glm::normalize(FromBt(pose.getRotation()));
            b->transform().SetPositionAndRotation(FromBt(pose.getOrigin()) - q * s.com, q);
            // Takes the stamp of the world's own write, so the next SyncBodies does not mistake it
            // for a move from outside.
            s.stamp = b->transform().changeStamp();
        }
    }

    // Transforms are mirrored first, so the simulation sees moves made since the last step.
    // Results are written back before Dispatch, so callbacks find the objects where the step left
    // them.
    void Step(float dt) {
        SyncColliders();
        SyncBodies();
        // With no substeps allowed Bullet takes one step of exactly dt, instead of saving up time
        // for fixed steps of its own.
        dynamics.stepSimulation(dt, 0, dt);
        WriteBack();
        Gather();
        Diff();
        Dispatch();
    }

    void RefilterAll() {
        for (Collider* c : colliders) Refilter(*c);
        for (Rigidbody* b : bodies) {
            BodyState& s = State(*b);
            if (!s.inDynamics) continue;
            dynamics.removeRigidBody(s.body.get());
            ApplyBodyFilterAndAdd(*b);
        }
    }

    // --- queries --------------------------------------------------------------------

    static bool Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
        if (c.isTrigger() && triggers == QueryTriggers::Ignore) return false;
        // Queries go by the layer of the collider's own object, even for a part of a body whose
        // contacts go by the body's layer.
        return LayerIn(mask, c.gameObject().layer());
    }

    // A coarse test before the shape is tried: a body passes if any of its colliders would do.
    // addSingleResult asks Accepts again for the collider really hit.
    static bool MayAccept(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
        if (o->getUserIndex() == detail::UserCollider)
            return Accepts(*static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
        if (o->getUserIndex() == detail::UserBody) {
            for (Collider* c : State(*static_cast<const Rigidbody*>(o->getUserPointer())).children)
                if (Accepts(*c, mask, triggers)) return true;
        }
        return false;
    }

    static RaycastHit MakeHit(Collider& c, const Vector3& point, const Vector3& normal, float distance) {
        RaycastHit h;
        h.point = point;
        h.normal = math::Normalize(normal);
        h.distance = distance;
        h.collider = &c;
        h.gameObject = &c.gameObject();
        h.rigidbody = State(c).body;
        return h;
    }
};

namespace {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Each side's group has to be in the other's mask, so a group or mask of 0 blocks everything.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    Rigidbody* b0 = PhysicsWorld::Impl::BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Rigidbody* b1 = PhysicsWorld::Impl::BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!b0 && !b1) return false;
    // The same body on both sides means a body and its own trigger, or two triggers of one body.
    return b0 != b1;
}

// Collects ray hits in one of two ways: with all set it keeps each accepted hit, otherwise only
// the nearest, in best. The return value is the fraction Bullet cuts the ray to, so a refused hit
// returns the old one and does not hide what lies behind it.
struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;
    bool found = false;
    Vector3 from, dir;
    float length;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::MayAccept(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_collisionObject, index);
        if (!c || !PhysicsWorld::Impl::Accepts(*c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float d = r.m_hitFraction * length;
        RaycastHit h = PhysicsWorld::Impl::MakeHit(*c, from + dir * d, FromBt(n), d);
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;  // keep the whole ray
        }
        if (!found || r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = h;
            found = true;
        }
        return m_closestHitFraction;
    }
};

// Works as RayCallback does, for a swept box: distance is how far the box travels before it
// touches, not how far the hit point is from the start.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;
    bool found = false;
    float length;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::MayAccept(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Impl::Resolve(r.m_hitCollisionObject, index);
        if (!c || !PhysicsWorld::Impl::Accepts(*c, mask, triggers)) return m_closestHitFraction;
        // Already overlapping where the sweep starts: not something the sweep ran into.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float d = r.m_hitFraction * length;
        // For sweeps Bullet hands the hit point in world space already.
        RaycastHit h = PhysicsWorld::Impl::MakeHit(*c, FromBt(r.m_hitPointLocal), FromBt(n), d);
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        if (!found || r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = h;
            found = true;
        }
        return m_closestHitFraction;
    }
};

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances are settled by collider id, so the order does not depend on how Bullet
        // walks its tree.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->id() < b.collider->id();
    });
}

}  // namespace

// --- PhysicsWorld ------------------------------------------------------------------

detail::ColliderState& PhysicsWorld::State(const Collider& c) { return *c.state_; }
detail::BodyState& PhysicsWorld::State(const Rigidbody& b) { return *b.state_; }
ShapeUpdate PhysicsWorld::RefreshShape(const Collider& c, const Vector3& worldScale) {
    return c.UpdateShape(*c.state_, worldScale);
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    detail::EnsureBulletAllocator();
    impl_ = std::make_unique<Impl>(*this);
    // Checked before AddModule, so a refused second world is never registered.
    if (PhysicsWorld* other = Find(world); other && other != this)
        throw std::logic_error("a PhysicsWorld already exists for this world; make one per world");
    world.AddModule(*this);
    // Take in what is already live: bodies first, so colliders find them.
    for (auto& o : world.objects())
        for (auto& c : o->components())
            if (auto* rb = CastComponent<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled()) AddBody(*rb);
    for (auto& o : world.objects())
        for (auto& c : o->components())
            if (auto* col = CastComponent<Collider>(c.get()); col && col->isActiveAndEnabled() && !col->inWorld())
                AddCollider(*col);
}

// Components can outlive the world, so their links to it are cleared and they can enter another.
// The compounds are emptied because they stay with the bodies and point at shapes the colliders
// own. All this comes before impl_ is destroyed, while the Bullet world can still take objects
// out.
PhysicsWorld::~PhysicsWorld() {
    world_.RemoveModule(*this);
    for (Collider* c : impl_->colliders) {
        ColliderState& s = State(*c);
        impl_->RemoveOwnObject(*c);
        s.world = nullptr;
        s.body = nullptr;
        s.childIndex = -1;
        s.listIndex = -1;
    }
    for (Rigidbody* b : impl_->bodies) {
        BodyState& s = State(*b);
        if (s.inDynamics) impl_->dynamics.removeRigidBody(s.body.get());
        s.inDynamics = false;
        s.world = nullptr;
        s.solids.clear();
        s.children.clear();
        while (s.compound && s.compound->getNumChildShapes() > 0)
            s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
        s.listIndex = -1;
    }
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.GetModule<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::Of(const World& world) {
    if (PhysicsWorld* pw = Find(world)) return *pw;
    throw std::logic_error("this world has no PhysicsWorld: create engine::PhysicsWorld(world) first");
}

void PhysicsWorld::OnFixedStep() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0) return;
    // The pair and point lists are in use while callbacks run, and a nested step would overwrite
    // them.
    if (impl_->stepping) {
        Log::Warning("PhysicsWorld::Step called from a contact callback; ignored");
        return;
    }
    impl_->stepping = true;
    try {
        impl_->Step(seconds);
    } catch (...) {
        // Without the reset, one callback that throws would have every later step refused.
        impl_->stepping = false;
        throw;
    }
    impl_->stepping = false;
}

// Brings Bullet's poses and boxes up to the transforms without stepping, for queries made between
// steps. No callbacks run and no time passes.
void PhysicsWorld::SyncTransforms() {
    for (Collider* c : impl_->colliders) {
        ColliderState& s = State(*c);
        if (s.childIndex >= 0 || (s.body && !c->isTrigger()) || !s.inDynamics) continue;
        if (impl_->SyncOwnObject(*c) && s.inDynamics) {
            // SyncOwnObject has used up the stamp, so the next step is told separately that there
            // was a move.
            s.movedPending = true;
            impl_->dynamics.updateSingleAabb(s.object.get());
        }
    }
    for (Rigidbody* b : impl_->bodies) {
        BodyState& s = State(*b);
        if (!s.inDynamics) continue;
        impl_->SyncChildren(*b);
        uint64_t stamp = b->transform().changeStamp();
        if (stamp == s.stamp) continue;
        btTransform pose = Impl::BodyPose(*b);
        s.body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose and stamp, so the next step still sees
        // the move and derives the velocity from all of it.
        if (!b->isKinematic()) {
            s.body->setInterpolationWorldTransform(pose);
            s.stamp = stamp;
        }
        impl_->dynamics.updateSingleAabb(s.body.get());
    }
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->dynamics.setGravity(ToBt(g));
    // The bodies ignore the world's gravity by flag, so each has to be told.
    for (Rigidbody* b : impl_->bodies) b->ApplyGravity();
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& m) {
    matrix_ = m;
    impl_->RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collides) {
    matrix_.SetCollides(layerA, layerB, collides);
    impl_->RefilterAll();
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    SetCollisionMatrix(settings.matrix);
}

LayerMask PhysicsWorld::DefaultRaycastLayers() {
    int ignore = Layers::NameToLayer("Ignore Raycast");
    return ignore < 0 ? AllLayers : ~(1u << ignore);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) const {
    ++queryCount_;
    Vector3 dir = math::Normalize(direction);
    float length = std::min(maxDistance, MaxQueryDistance);
    // Written as not greater than, so a NaN distance is refused along with zero and negative ones.
    if (dir == Vector3(0.0f) || !(length > 0)) return false;
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = origin;
    cb.dir = dir;
    cb.length = length;
    impl_->dynamics.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (cb.found) hit = cb.best;
    return cb.found;
}

namespace {
enum class RayBox { Miss,
                    Hit,
                    Close };

// Whether a ray crosses a box, decided only where the answer is plain: the ray passes
// through the box at least `slack` inside every face, starting outside it by as much, or
// stays at least `slack` outside it. Grazing rays, rays from inside and hits near the
// ray's end are Close: Bullet's own cast answers those.
RayBox PlainRayBox(const btTransform& box, const btVector3& half, const btVector3& origin, const btVector3& dir,
                   float length) {
    constexpr float slack = 0.05f;
    // The ray is taken into the box's own axes, where each pair of faces is a slab and the test
    // comes down to intervals along the ray. For half extent 1, origin x = -5 and a ray along x,
    // the grown slab gives 3.95 to 6.05 and the shrunk one 4.05 to 5.95.
    const btVector3 o = box.invXform(origin);
    const btVector3 d = box.getBasis().transpose() * dir;
    float enterIn = 0, exitIn = length;    // against the box shrunk by the slack
    float enterOut = 0, exitOut = length;  // against the box grown by it
    bool outside = false;
    for (int a = 0; a < 3; ++a) {
        const float hi = half[a] - slack, ho = half[a] + slack;
        outside = outside || std::abs(o[a]) > ho;
        // Parallel to this slab the ray never crosses its faces. Beyond the grown slab it misses;
        // between the two sizes INFINITY rules out a plain hit, which leaves Close unless another
        // axis shows a miss.
        if (std::abs(d[a]) < 1e-6f) {
            if (std::abs(o[a]) >= ho) return RayBox::Miss;
            if (std::abs(o[a]) > hi) enterIn = INFINITY;
            continue;
        }
        const float inv = 1.0f / d[a];
        float t0 = (-ho - o[a]) * inv, t1 = (ho - o[a]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enterOut = std::max(enterOut, t0);
        exitOut = std::min(exitOut, t1);
        float s0 = (-hi - o[a]) * inv, s1 = (hi - o[a]) * inv;
        if (s0 > s1) std::swap(s0, s1);
        enterIn = std::max(enterIn, s0);
        exitIn = std::min(exitIn, s1);
    }
    // The intervals began as 0 to length, so a box behind the origin or past the ray's end also
    // comes out empty.
    if (enterOut > exitOut) return RayBox::Miss;
    if (outside && enterIn < exitIn) return RayBox::Hit;
    return RayBox::Close;
}
}  // namespace

size_t PhysicsWorld::FirstRayMiss(std::span<const Vector3> origins, const Vector3& direction, float maxDistance,
                                  LayerMask mask, QueryTriggers triggers) const {
    Vector3 dir = math::Normalize(direction);
    float length = std::min(maxDistance, MaxQueryDistance);
    // Returning 0 says that the first ray misses, as a Raycast with such a direction or distance
    // would. When every ray hits something the result is the number of origins.
    if (origins.empty() || dir == Vector3(0.0f) || !(length > 0)) return 0;
    // Every object whose box the rays' span touches, as the broadphase keeps it. A ray can
    // only hit a shape inside that box (Bullet pads it), so testing each ray against
    // those whose box it crosses is what the ray's own broadphase walk would test.
    Vector3 lo = origins[0], hi = origins[0];
    for (const Vector3& o : origins) {
        lo = glm::min(lo, glm::min(o, o + dir * length));
        hi = glm::max(hi, glm::max(o, o + dir * length));
    }
    struct Gather : btBroadphaseAabbCallback {
        RayCallback* filter = nullptr;
        std::vector<btBroadphaseProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            auto* proxy = const_cast<btBroadphaseProxy*>(p);
            if (filter->needsCollision(proxy)) out->push_back(proxy);
            return true;
        }
    };
    RayCallback probe;
    probe.mask = mask;
    probe.triggers = triggers;
    // One list per thread, kept between calls so that its memory is reused.
    static thread_local std::vector<btBroadphaseProxy*> near;
    near.clear();
    Gather gather;
    gather.filter = &probe;
    gather.out = &near;
    impl_->broadphase.aabbTest(ToBt(lo), ToBt(hi), gather);
    btVector3 invDir;
    // The large number takes the place of one over zero on axes the ray does not move along.
    for (int a = 0; a < 3; ++a) invDir[a] = dir[a] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[a];
    unsigned sign[3] = {invDir[0] < 0, invDir[1] < 0, invDir[2] < 0};
    for (size_t i = 0; i < origins.size(); ++i) {
        ++queryCount_;  // each ray counts, as a Raycast would
        RayCallback cb;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.from = origins[i];
        cb.dir = dir;
        cb.length = length;
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(ToBt(origins[i]));
        to.setOrigin(ToBt(origins[i] + dir * length));
        for (btBroadphaseProxy* p : near) {
            // A little slack on the box: a ray skipped here must be one its walk skips.
            btVector3 bounds[2] = {p->m_aabbMin - btVector3(0.01f, 0.01f, 0.01f),
                                   p->m_aabbMax + btVector3(0.01f, 0.01f, 0.01f)};
            btScalar lambda = 0;
            if (!btRayAabb2(from.getOrigin(), invDir, sign, bounds, lambda, 0, length)) continue;
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            const btCollisionShape* shape = o->getCollisionShape();
            // Only whether some object is hit matters here: a ray plainly through a box or
            // plainly past it is answered without Bullet's iterative cast.
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                const RayBox plain = PlainRayBox(o->getWorldTransform(), half, ToBt(origins[i]), ToBt(dir), length);
                if (plain == RayBox::Miss) continue;
                if (plain == RayBox::Hit) {
                    // A made-up hit, since only found is read afterwards: the normal and the
                    // fraction 0.5 are not passed on. Going through addSingleResult still applies
                    // the mask and trigger rules to the collider.
                    btCollisionWorld::LocalRayResult r(o, nullptr, btVector3(0, 1, 0), 0.5f);
                    cb.addSingleResult(r, true);
                    if (cb.found) break;
                    continue;
                }
            }
            btCollisionWorld::rayTestSingle(from, to, o, shape, o->getWorldTransform(), cb);
            if (cb.found) break;
        }
        if (!cb.found) return i;
    }
    return origins.size();
}

size_t PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                                float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    ++queryCount_;
    hits.clear();
    if (hits.capacity() < kQueryHits) hits.reserve(kQueryHits);
    Vector3 dir = math::Normalize(direction);
    float length = std::min(maxDistance, MaxQueryDistance);
    if (dir == Vector3(0.0f) || !(length > 0)) return 0;
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = origin;
    cb.dir = dir;
    cb.length = length;
    cb.all = &hits;
    impl_->dynamics.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    SortHits(hits);
    return hits.size();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, mask, triggers);
    return hits;
}

namespace {
// Shared by both box casts. False means there was nothing to sweep, for want of a direction or a
// length, and says nothing about hits.
template <typename Cb>
bool Sweep(btDiscreteDynamicsWorld& dynamics, const Vector3& center, const Vector3& halfExtents,
           const Vector3& direction, const Quaternion& orientation, float maxDistance, Cb& cb) {
    Vector3 dir = math::Normalize(direction);
    float length = std::min(maxDistance, PhysicsWorld::MaxQueryDistance);
    if (dir == Vector3(0.0f) || !(length > 0)) return false;
    cb.length = length;
    Vector3 he = glm::max(glm::abs(halfExtents), Vector3(0.001f));
    btBoxShape box(ToBt(he));
    // Bullet counts the margin as part of the box, so a thin box needs a smaller one. Half extents
    // (0.5, 0.01, 0.5) get margin 0.005 and a core of (0.495, 0.005, 0.495), which together make
    // the size asked for.
    box.setMargin(std::min(0.01f, std::min({he.x, he.y, he.z}) * 0.5f));
    box.setImplicitShapeDimensions(ToBt(he) - btVector3(1, 1, 1) * box.getMargin());
    btQuaternion q = ToBt(glm::normalize(orientation));
    dynamics.convexSweepTest(&box, btTransform(q, ToBt(center)), btTransform(q, ToBt(center + dir * length)), cb);
    return true;
}
}  // namespace

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RaycastHit& hit, const Quaternion& orientation, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
    ++queryCount_;
    SweepCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    if (!Sweep(impl_->dynamics, center, halfExtents, direction, orientation, maxDistance, cb)) return false;
    if (cb.found) hit = cb.best;
    return cb.found;
}

size_t PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                std::vector<RaycastHit>& hits, const Quaternion& orientation, float maxDistance,
                                LayerMask mask, QueryTriggers triggers) const {
    ++queryCount_;
    hits.clear();
    if (hits.capacity() < kQueryHits) hits.reserve(kQueryHits);
    SweepCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.all = &hits;
    if (!Sweep(impl_->dynamics, center, halfExtents, direction, orientation, maxDistance, cb)) return 0;
    SortHits(hits);
    return hits.size();
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
// Dispatch has swapped the last step's pairs into prev, so they are counted there.
size_t PhysicsWorld::contactPairCount() const { return impl_->prev.size(); }

// --- membership ----------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderState& s = State(c);
    if (s.world == this) return;
    if (s.world) s.world->RemoveCollider(c, false);
    s.world = this;
    s.listIndex = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
    // The shape has to be made before Attach, which leaves a collider without one out of the
    // simulation.
    RefreshShape(c, c.transform().lossyScale());
    s.shapeDirty = false;
    s.stamp = c.transform().changeStamp();
    s.layer = c.gameObject().layer();
    impl_->Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool destroying) {
    ColliderState& s = State(c);
    if (s.world != this) return;
    impl_->Detach(c);
    auto& list = impl_->colliders;
    size_t i = static_cast<size_t>(s.listIndex);
    // The last collider fills the gap, which keeps removal quick but changes the order. When c is
    // itself the last, the next line writes its own index, so listIndex is cleared only
    // afterwards.
    list[i] = list.back();
    State(*list[i]).listIndex = static_cast<int>(i);
    list.pop_back();
    s.listIndex = -1;
    s.world = nullptr;
    s.awake = false;
    s.movedPending = false;
    // Its pairs end: the partners hear an exit at the next step (see decisions).
    ++s.generation;
    // Going dead leaves the pairs in prev for those exits; destroying removes them, so partners of
    // a destroyed collider hear no exit.
    if (destroying) impl_->Purge(c);
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
    ColliderState& s = State(c);
    if (s.world != this) return;
    // For a part of a body a changed centre leaves the shape the Same but still moves the child,
    // so SyncChildren runs for any collider in the child list.
    if (s.body && !c.isTrigger()) {
        ShapeUpdate u = RefreshShape(c, c.transform().lossyScale());
        s.shapeDirty = false;
        if (u == ShapeUpdate::Replaced) {
            impl_->RebuildBody(*s.body);
        } else if (u == ShapeUpdate::Resized || s.childIndex >= 0) {
            s.shapeDirty = true;  // the child's offset may scale with it: SyncChildren redoes it
            impl_->SyncChildren(*s.body);
        }
        return;
    }
    ShapeUpdate u = RefreshShape(c, c.transform().lossyScale());
    s.shapeDirty = false;
    if (u == ShapeUpdate::Replaced) {
        impl_->RemoveOwnObject(c);
        impl_->AddOwnObject(c);
    } else if (u == ShapeUpdate::Resized && s.inDynamics) {
        s.object->setWorldTransform(detail::ColliderWorldPose(c));
        impl_->dynamics.updateSingleAabb(s.object.get());
        s.movedPending = true;
    }
}

void PhysicsWorld::ColliderTriggerChanged(Collider& c) {
    RemoveCollider(c, false);
    AddCollider(c);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    BodyState& s = State(b);
    if (s.world == this) return;
    s.world = this;
    s.listIndex = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&b);
    impl_->AddBodyObject(b);
    s.solids.clear();
    // Colliders already live below this body now belong to it.
    auto& found = impl_->scratchColliders;
    found.clear();
    b.gameObject().GetComponentsInChildren(found);
    // Collected first and moved after, since Detach changes other bodies' lists and rebuilds those
    // bodies.
    auto& mine = impl_->scratchSolids;
    mine.clear();
    for (Collider* c : found)
        if (State(*c).world == this && impl_->FindBody(*c) == &b) mine.push_back(c);
    for (Collider* c : mine) {
        impl_->Detach(*c);
        ColliderState& cs = State(*c);
        // Set by hand instead of through Attach, so the body is rebuilt once at the end and not
        // for each collider. It comes before AddOwnObject, whose mask depends on the body.
        cs.body = &b;
        if (c->isTrigger()) impl_->AddOwnObject(*c);
        else
            s.solids.push_back(c);
    }
    impl_->RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b, bool destroying) {
    BodyState& s = State(b);
    if (s.world != this) return;
    if (s.inDynamics) {
        // Velocity lives in the Bullet body while that is in the world, so it is saved here for
        // AddBodyObject.
        b.velocity_ = FromBt(s.body->getLinearVelocity());
        b.angularVelocity_ = FromBt(s.body->getAngularVelocity());
        impl_->dynamics.removeRigidBody(s.body.get());
        s.inDynamics = false;
    }
    auto& list = impl_->bodies;
    size_t i = static_cast<size_t>(s.listIndex);
    list[i] = list.back();
    State(*list[i]).listIndex = static_cast<int>(i);
    list.pop_back();
    s.listIndex = -1;
    // From here on FindBody passes this body over, which lets Attach below find the next one up.
    s.world = nullptr;
    while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    // Its colliders that stay live go to the next body up, or stand alone.
    // The body keeps its lists' room for the next time it comes in (pooled pieces do).
    std::vector<Collider*>& orphans = impl_->scratchOrphans;
    orphans.assign(s.solids.begin(), s.solids.end());
    s.solids.clear();
    s.children.clear();
    // Triggers are not in solids, so all colliders are searched for those that name this body.
    for (Collider* c : impl_->colliders)
        if (State(*c).body == &b && c->isTrigger()) orphans.push_back(c);
    for (Collider* c : orphans) {
        ColliderState& cs = State(*c);
        if (c->isTrigger()) impl_->RemoveOwnObject(*c);
        cs.body = nullptr;
        cs.childIndex = -1;
        if (cs.world == this) impl_->Attach(*c);
    }
    (void)destroying;
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
    // A body outside the world needs nothing now, as AddBody builds it from its fields on entry.
    if (State(b).world == this) impl_->RebuildBody(b);
}

}  // namespace engine
