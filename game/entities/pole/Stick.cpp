/*
 * Drives a vaulting pole made of three pieces, hand end, middle and far end, and bends a skinned
 * tube along the curve they define. It is carried by default, swings about its planted far end
 * while isJumpAnimation is set, and falls as loose pieces once released_ is set. Whatever moves
 * the pieces, DrawStick lays the bones along them. A vault needs CheckGround to succeed before
 * Jump, then Update runs the swing until ReleaseStick or OnReset. Store models are bent onto the
 * same bones and shared between poles with equal rest shapes.
 */
#include "game/entities/pole/Stick.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "game/Events.hpp"
#include "game/entities/characters/Character.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/store/ModelMaterials.hpp"
#include "game/managers/ItemsManager.hpp"
#include "game/entities/pole/StickPart.hpp"
#include "game/entities/pole/StickSpawner.hpp"
#include "game/generation/BotJumpTrigger.hpp"
#include "game/generation/pickups/Boards.hpp"
#include "game/settings/Application.hpp"

namespace vantor::application::entities {

using engine::Vector3;
namespace math = engine::math;

namespace {
const settings::Application& Settings() { return framework::SettingsManager::GetSettings<settings::Application>(); }

// Fast at first, then slowing: 0.5 gives about 0.71. The input is clamped, so values past 1 stay
// at 1.
float OutSine(float t) { return std::sin(math::Clamp01(t) * math::Pi * 0.5f); }
// Slow at both ends, with 0.5 giving 0.5. PlaceVault relies on the clamp, as it passes values
// above 1 late in the swing.
float InOutSine(float t) { return -(std::cos(math::Pi * math::Clamp01(t)) - 1.0f) * 0.5f; }

// Gives a unit vector at right angles to the unit vector d. A steep d is crossed with X instead of
// Y, since the cross product of nearly parallel vectors is close to zero and has no usable
// direction.
Vector3 Perpendicular(const Vector3& d) {
    Vector3 a = std::abs(d.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    return math::Normalize(math::Cross(d, a));
}
}  // namespace

void Stick::VisitFields(engine::FieldVisitor& v) {
    Element::VisitFields(v);
    engine::ReferenceComponent<StickPart>(v, "stickStart", stickStart);
    engine::ReferenceComponent<StickPart>(v, "stickCenter", stickCenter);
    engine::ReferenceComponent<StickPart>(v, "stickEnd", stickEnd);
    v.Field("length", length);
    v.Field("radius", radius);
    v.Field("boneCount", boneCount);
    v.Field("poleColor", poleColor);
    v.Field("carryPitch", carryPitch);
    v.Field("bendAmount", bendAmount);
}

// Pieces not set by the template are looked up by child name. All three are required here because
// the rest of the class uses them without checking.
void Stick::AwakeEntity() {
    Element::AwakeEntity();
    auto find = [this](const char* name) -> StickPart* {
        engine::Transform* t = transform().Find(name);
        return t ? t->gameObject().GetComponent<StickPart>() : nullptr;
    };
    if (!stickStart) stickStart = find("Start");
    if (!stickCenter) stickCenter = find("Center");
    if (!stickEnd) stickEnd = find("End");
    if (!stickStart || !stickCenter || !stickEnd)
        throw std::logic_error("Stick <b>" + gameObject().name() + "</b> needs the pieces Start, Center and End");
    BuildSkin();
    gameObject().GetComponentsInChildren(parts_, true);  // room for OnReset's walk
}

// Makes the bones, the plain tube and the rest frames, all from the carried pose. In that pose the
// three pieces lie on one line, so Curve is straight. The order matters: the pieces are placed and
// the bones drawn before vertices are sampled and bind poses taken.
void Stick::BuildSkin() {
    // The bones live under the pole; the tube is bound along the straight rest line.
    boneCount = std::max(2, boneCount);
    for (int i = 0; i < boneCount; ++i)
        graphs.push_back(&engine::GameObject::Create("Bone" + std::to_string(i), &transform()).transform());
    handPosition_ = transform().position();
    heading_ = 0;
    PlaceCarried();
    DrawStick();

    auto& skinGo = engine::GameObject::Create("Skin", &transform());
    skin = &skinGo.AddComponent<engine::SkinnedMeshRenderer>();
    if (auto m = engine::Material::TryFind("Character")) skin->SetSharedMaterial(m);
    engine::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", poleColor);
    skin->SetPropertyBlock(block);

    mesh_ = std::make_shared<engine::Mesh>("Pole");
    const int sides = 8;
    // Curve works in world space while the mesh is stored in the pole's own space, so each sample
    // goes through this matrix.
    const engine::Matrix4 rootInverse = transform().worldToLocalMatrix();
    // There is one ring more than there are bones, to close the last stretch: 10 bones give 11
    // rings, 88 vertices and 480 indices.
    for (int ring = 0; ring <= boneCount; ++ring) {
        float t = float(ring) / float(boneCount);
        Vector3 c = Curve(t);
        // The direction comes from two points around t, clipped at the ends: at t 0 they are 0 and
        // 0.01, so there is still a difference to normalise.
        Vector3 d = math::Normalize(Curve(std::min(1.0f, t + 0.01f)) - Curve(std::max(0.0f, t - 0.01f)));
        Vector3 p1 = Perpendicular(d), p2 = math::Cross(d, p1);
        // Thinner towards the far end, like a real pole.
        float r = radius * (1.0f - 0.35f * t);
        for (int s = 0; s < sides; ++s) {
            float a = float(s) / float(sides) * 2.0f * math::Pi;
            Vector3 n = p1 * std::cos(a) + p2 * std::sin(a);
            engine::MeshVertex vx;
            vx.position = Vector3(rootInverse * engine::Vector4(c + n * r, 1.0f));
            vx.normal = math::Normalize(Vector3(rootInverse * engine::Vector4(n, 0.0f)));
            mesh_->vertices().push_back(vx);
            engine::BoneWeight w;
            // Ring i follows bone i. The last ring has no bone of its own and shares the last one.
            w.index[0] = std::min(ring, boneCount - 1);
            mesh_->boneWeights().push_back(w);
        }
    }
    for (int ring = 0; ring < boneCount; ++ring)
        for (int s = 0; s < sides; ++s) {
            // Two triangles for each side of each stretch. The remainder joins the last side back
            // to the first vertex: for s 7 the neighbour is 0.
            uint32_t a = uint32_t(ring * sides + s), b = uint32_t(ring * sides + (s + 1) % sides);
            uint32_t c = a + sides, d = b + sides;
            for (uint32_t i : {a, c, b, b, c, d}) mesh_->indices().push_back(i);
        }
    const engine::Matrix4 root = transform().localToWorldMatrix();
    // Takes a vertex from the pole's space to the bone's space in the rest pose, so a bone that
    // has not moved since leaves its vertices in place.
    for (engine::Transform* bone : graphs) mesh_->bindposes().push_back(bone->worldToLocalMatrix() * root);
    // 65 frames along the rest line, kept for Bend to lay models on. They are finer than the bones
    // and do not depend on their number.
    const int samples = 64;
    for (int i = 0; i <= samples; ++i) {
        float t = float(i) / float(samples);
        Vector3 c = Curve(t);
        Vector3 d = math::Normalize(Curve(std::min(1.0f, t + 0.01f)) - Curve(std::max(0.0f, t - 0.01f)));
        Vector3 p1 = Perpendicular(d), p2 = math::Cross(d, p1);
        // A w of 1 lets the matrix move a point; a w of 0 only turns a direction.
        auto local = [&](const Vector3& v, float w) { return Vector3(rootInverse * engine::Vector4(v, w)); };
        rest_.push_back({local(c, 1.0f), math::Normalize(local(d, 0.0f)), math::Normalize(local(p1, 0.0f)),
                         math::Normalize(local(p2, 0.0f))});
    }
    mesh_->dynamic = true;
    mesh_->Changed();
    skin->SetSharedMesh(mesh_);
    skin->bones = graphs;
    // The model skins carry their colours; the authored pole colour is for the plain tube.
    skinBlock_.SetColor("_BaseColor", engine::Color::White());
    // Room for the names SetSkinModel stores later, so that usual lengths need no allocation then.
    skinModel_.reserve(64);
    BendWornSkins();
}

void Stick::OnPooledCopyMade() {
    Element::OnPooledCopyMade();
    Events::StoreItemSelected.KeepRoomFor(1);  // a pole in use follows the store
}

void Stick::OnCreate() {
    Element::OnCreate();
    transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    for (engine::Transform* bone : graphs) bone->SetLocalEulerAngles(Vector3(0.0f));
    // The bones were just turned, so the last drawing no longer holds. Without this DrawStick
    // could find the pieces unmoved and leave the bones as they are.
    drawnValid_ = false;
    released_ = false;
}

void Stick::OnDestroy() {
    // The tilt tweens write into this pole and must not run on after it is given up.
    StopTweens(false, false);
    linkedCharacter = nullptr;
    Element::OnDestroy();
}

void Stick::Subscribe() {
    Element::Subscribe();
    Events::StoreItemSelected += framework::Method<&Stick::OnStoreItemSelected>(this);
}

void Stick::Unsubscribe() {
    Element::Unsubscribe();
    Events::StoreItemSelected -= framework::Method<&Stick::OnStoreItemSelected>(this);
}

void Stick::OnStoreItemSelected(managers::ItemCell* cell) {
    // Only poles in a racer's hands follow the store; a pole on its own is left as it is.
    if (linkedCharacter && cell && cell->type() == managers::ItemType::Stick) UpdateSkin();
}

// The heading is set before OnReset, which places the pole along it, and the character before
// UpdateSkin, which chooses the skin by who holds the pole.
void Stick::BindToCharacter(Character* character) {
    linkedCharacter = character;
    if (character && character->stickSpawner) {
        transform().SetPosition(character->stickSpawner->transform().position());
        heading_ = character->currentAngleY;
    }
    OnReset();
    UpdateSkin();
}

// One model bent for one rest shape. The fields up to bindposes are the key that BentFor compares;
// mesh and materials are the result.
struct Stick::BentSkin {
    std::shared_ptr<engine::Mesh> model;
    // What the bend was made from.
    int boneCount = 0;
    float length = 0.0f;
    std::vector<RestFrame> rest;
    std::vector<engine::Matrix4> bindposes;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
};

// Picks the store item whose model this pole wears. A pole without a character takes the same path
// as a bot's. The result is null when there is no item of the type.
managers::ItemCell* Stick::SkinCell() const {
    using managers::ItemsManager;
    using managers::ItemType;
    if (dynamic_cast<Player*>(linkedCharacter)) return ItemsManager::GetSelectedItemOfType(ItemType::Stick);
    // Bots carry the second pole of the store (the first when there is one only).
    managers::ItemCell* cell = nullptr;
    int seen = 0;
    for (auto& c : ItemsManager::itemCells) {
        if (c->type() != ItemType::Stick) continue;
        // Takes the first pole, then replaces it with the second: poles A, B and C give B, and A
        // alone gives A.
        if (seen++ == 0 || seen == 2) cell = c.get();
        if (seen == 2) break;
    }
    return cell;
}

// Without store items, or without a matching one, the pole keeps its present look.
void Stick::UpdateSkin() {
    if (managers::ItemsManager::itemCells.empty()) return;
    if (managers::ItemCell* cell = SkinCell()) SetSkinModel(cell->data.GetMesh());
}

// Bends the skins likely to be worn while the pole is being built, so that SetSkinModel later
// finds them ready in BentFor. Room is also kept for the meshes and for the longest material list.
// A missing or empty model is passed over.
void Stick::BendWornSkins() {
    if (managers::ItemsManager::itemCells.empty()) return;
    // The bots' skin, then the player's.
    const std::string* worn[2] = {};
    if (managers::ItemCell* cell = SkinCell()) worn[0] = &cell->data.GetMesh();
    if (auto* cell = managers::ItemsManager::GetSelectedItemOfType(managers::ItemType::Stick))
        worn[1] = &cell->data.GetMesh();
    size_t most = 1;
    for (const std::string* name : worn) {
        if (!name) continue;
        auto model = engine::MeshLibrary::TryFind(*name);
        if (!model || model->vertices().empty()) continue;
        const BentSkin& bent = BentFor(model);
        // Used at once, before the next BentFor call can move the entry.
        most = std::max(most, bent.materials.size());
        skin->KeepRoomFor(*bent.mesh);
    }
    skin->ReserveMaterials(most);
}

// Does nothing when the model is already worn. The name is recorded only after a usable model is
// found, so a failed name leaves the old skin current and is tried again next time.
void Stick::SetSkinModel(const std::string& meshName) {
    if (!skin || meshName == skinModel_) return;
    auto model = engine::MeshLibrary::TryFind(meshName);
    if (!model || model->vertices().empty()) {
        engine::Log::Warning("Pole skin '" + meshName + "' is not a model; the pole keeps its look");
        return;
    }
    skinModel_ = meshName;
    const BentSkin& bent = BentFor(model);
    skin->SetSharedMesh(bent.mesh);
    skin->AssignSharedMaterials(bent.materials);
    skin->SetPropertyBlock(skinBlock_);
}

// Returns the bent model from a list shared by all poles, making it on the first request. The
// reference points into a vector, so a later call that adds an entry may invalidate it; use it
// before calling again. Entries stay for the life of the program.
const Stick::BentSkin& Stick::BentFor(const std::shared_ptr<engine::Mesh>& model) {
    static std::vector<BentSkin> bent;
    auto sameRest = [](const RestFrame& a, const RestFrame& b) {
        return a.center == b.center && a.along == b.along && a.side == b.side && a.up == b.up;
    };
    // Floats are compared exactly, so only poles with the same rest shape to the last bit share an
    // entry. The model is compared by pointer: a mesh loaded anew gets its own entry.
    for (const BentSkin& b : bent)
        if (b.model == model && b.boneCount == boneCount && b.length == length && b.bindposes == mesh_->bindposes() &&
            std::equal(b.rest.begin(), b.rest.end(), rest_.begin(), rest_.end(), sameRest))
            return b;
    BentSkin& made = bent.emplace_back();
    made.model = model;
    made.boneCount = boneCount;
    made.length = length;
    made.rest = rest_;
    made.bindposes = mesh_->bindposes();
    made.mesh = Bend(*model);
    made.materials = store::ModelMaterials(*made.mesh);
    return made;
}

// Returns a copy and leaves the model untouched. It needs the rest frames and bind poses, so
// BuildSkin must have filled them, and length must not be zero.
std::shared_ptr<engine::Mesh> Stick::Bend(const engine::Mesh& model) {
    // The model stands along y from the hand end (0) to the tip (length): each vertex
    // is laid on the rest line at its height and weighted between the two bones around
    // it, so the model bends with the pole as the plain tube does.
    auto out = std::make_shared<engine::Mesh>(model);
    out->SetName(model.name() + ".Bent");
    out->boneWeights().clear();
    const int n = boneCount;
    const float last = float(rest_.size() - 1);
    for (engine::MeshVertex& v : out->vertices()) {
        // With length 4 and 10 bones, a vertex at height 1 has t 0.25. That is frame 16 of the 65
        // exactly, and 2.5 along the bones, so bones 2 and 3 take half each.
        float t = math::Clamp01(v.position.y / length);
        float f = t * last;
        // Held one short of the last frame so that i + 1 exists: at the tip f is 64, i is 63 and k
        // is 1.
        size_t i = std::min(size_t(f), rest_.size() - 2);
        float k = f - float(i);
        const RestFrame &a = rest_[i], &b = rest_[i + 1];
        Vector3 c = a.center + (b.center - a.center) * k;
        Vector3 along = math::Normalize(a.along + (b.along - a.along) * k);
        Vector3 side = math::Normalize(a.side + (b.side - a.side) * k);
        Vector3 up = math::Normalize(a.up + (b.up - a.up) * k);
        // Past the ends the model keeps going straight.
        float beyond = v.position.y < 0.0f ? v.position.y : std::max(0.0f, v.position.y - length);
        Vector3 normal = v.normal;
        // The model's x goes to side, its z to up, and its height is already in c, except for what
        // lies beyond the ends.
        v.position = c + along * beyond + side * v.position.x + up * v.position.z;
        v.normal = math::Normalize(side * normal.x + along * normal.y + up * normal.z);
        engine::BoneWeight w;
        float bf = t * float(n);
        // At the tip both indices are the last bone. The second weight is then 0, and the first
        // bone entry carries the vertex alone.
        int b0 = std::min(int(bf), n - 1), b1 = std::min(b0 + 1, n - 1);
        float wb = b0 == b1 ? 0.0f : bf - float(b0);
        w.index[0] = b0;
        w.weight[0] = 1.0f - wb;
        w.index[1] = b1;
        w.weight[1] = wb;
        out->boneWeights().push_back(w);
    }
    // The vertices are now in the pole's space like the tube's, so the tube's bind poses fit and
    // the same bones move both.
    out->bindposes() = mesh_->bindposes();
    out->dynamic = false;
    out->Changed();
    return out;
}

// The pieces reset themselves first, then RunBehaviour sets their colliders and freezing, so the
// carried state has the last word.
void Stick::OnReset() {
    parts_.clear();
    gameObject().GetComponentsInChildren(parts_, true);
    for (StickPart* part : parts_) part->OnReset();
    RunBehaviour();
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

// Puts the pole back in the hands: the far end alone can collide and the hand end is frozen. The
// two flags are cleared before PlaceCarried, because drawing would otherwise take the hand end
// from an earlier vault.
void Stick::RunBehaviour() {
    isJumpAnimation = false;
    released_ = false;
    StopTweens(false, false);
    transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    stickStart->DisableCollider();
    stickCenter->DisableCollider();
    stickEnd->EnableCollider();
    stickStart->Freeze();
    stickCenter->Unfreeze();
    stickEnd->Unfreeze();
    startTilt_ = 0.0f;
    endTilt_ = 0.0f;
    PlaceCarried();
}

// The position is remembered in any state but moves the pieces only while the pole is carried. In
// a vault PlaceVault places them, and after release they fall freely.
void Stick::SetStickPosition(const Vector3& position) {
    handPosition_ = position;
    if (!isJumpAnimation && !released_) PlaceCarried();
}

// A rotation of 180 gives heading 0, with the pole reaching along +Z.
void Stick::SetStickRotation(float rotation) {
    // The hand end faces back along the heading (heading + 180); the pole reaches ahead.
    heading_ = rotation - 180.0f;
    if (!isJumpAnimation && !released_) PlaceCarried();
}

Vector3 Stick::GetStickPosition() const { return stickStart->transform().position(); }

// The middle is set exactly halfway, which keeps the curve straight: a length of 4 puts it 2 units
// from the hand and the far end at 4.
void Stick::PlaceCarried() {
    // Held in both hands, reaching ahead and a little down along the racer's heading.
    Vector3 dir = math::Euler(carryPitch, heading_, 0.0f) * Vector3(0, 0, 1);
    stickStart->transform().SetPosition(handPosition_);
    stickCenter->transform().SetPosition(handPosition_ + dir * (length * 0.5f));
    stickEnd->transform().SetPosition(handPosition_ + dir * length);
    OrientPieces(dir);
    DrawStick();
}

// Points the pieces along dir, from the hand end to the far end. The tilts are multiplied on the
// right, so they turn each end about its own X axis. dir must not be zero.
void Stick::OrientPieces(const Vector3& dir) {
    const engine::Quaternion along = math::LookRotation(dir);
    stickStart->transform().SetRotation(along * math::Euler(startTilt_, 0.0f, 0.0f));
    stickCenter->transform().SetRotation(along);
    stickEnd->transform().SetRotation(along * math::Euler(endTilt_, 0.0f, 0.0f));
}

bool Stick::CheckGround() {
    auto* physics = engine::PhysicsWorld::Find(gameObject().world());
    if (!physics) return false;
    static const engine::LayerMask ground = engine::Layers::GetMask({"Ground"});
    return physics->Raycast(stickEnd->transform().position() + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), groundHit, 2.5f,
                            ground);
}

// Starts the swing from the current pose. It trusts groundHit, so CheckGround must have returned
// true just before.
void Stick::Jump() {
    isJumpAnimation = true;
    // The held point belongs to an earlier vault; until DrawHeldAt gives a new one, the drawing
    // starts at the hand piece.
    drawHeld_ = false;
    StopTweens(false, false);
    stickStart->Freeze();
    stickEnd->Freeze();
    // The far end goes down onto the ground it found and becomes the pivot of the swing.
    float g = groundHit.point.y - 0.05f;
    Vector3 end = stickEnd->transform().position();
    pivot_ = Vector3(end.x, g, end.z);
    // Read before the pole's own transform moves, since pieces that are its children would move
    // along with it.
    handOffset0_ = GetStickPosition() - pivot_;
    // The swing turns about the racer's right axis at the pivot.
    transform().SetPositionAndRotation(pivot_, math::Euler(180.0f, heading_, 0.0f));
    vaultElapsed_ = 0;
    swingAngle_ = 0;
    BendStickUp();
    PlaceVault();
}

// Tilts the two end pieces while the pole bends; the drawn curve depends on positions alone and
// does not change with them. With T at 1 second, both reach 25 degrees after 0.3 and the far end
// is back at 15 after 0.7.
void Stick::BendStickUp() {
    const float T = Settings().characterStickChargeTimeMax;
    startTilt_ = -15.0f;
    endTilt_ = 15.0f;
    auto setStart = [this](float v) { startTilt_ = v; };
    auto setEnd = [this](float v) { endTilt_ = v; };
    // Two sequences, so that the ends tilt at the same time; the two steps of the second follow
    // each other.
    Sequence({Value(0.3f * T, -15.0f, -25.0f, setStart)});
    Sequence({Value(0.3f * T, 15.0f, 25.0f, setEnd), Value(0.4f * T, 25.0f, 15.0f, setEnd)});
    if (linkedCharacter) Events::CharacterStickBendStarted.Call(linkedCharacter);
}

// Closes a twentieth of the gap to the rest tilt on each call while the hand end is frozen: 20
// degrees off becomes 19, then 18.05. The new tilt shows the next time the pieces are oriented.
void Stick::CheckStickStartRotation() {
    if (stickStart && stickStart->isFreezed()) startTilt_ = math::LerpAngle(startTilt_, stickStartRestTilt, 0.05f);
}

// Computes the whole pose from the time since Jump, so nothing adds up from frame to frame. A
// charge time of zero goes straight to the final pose.
void Stick::PlaceVault() {
    const float T = Settings().characterStickChargeTimeMax;
    // Not clamped here; each use clamps it, so after the swing the pole holds its last angle.
    float u = T > 0 ? vaultElapsed_ / T : 1.0f;
    // Swing: the pole turns about its far end along the authored ease.
    swingAngle_ = Settings().stickEndRotationAngle * Settings().stickRotationEase.Evaluate(math::Clamp01(u));
    Vector3 right = math::Euler(0.0f, heading_, 0.0f) * Vector3(1, 0, 0);
    // Turns the offset taken at Jump, not the last one, so rounding does not build up.
    Vector3 arm = math::AngleAxis(swingAngle_, right) * handOffset0_;
    // Squeeze: the pole shortens by 0.7 in the first 0.3 of the swing and springs back by 0.7.
    float squeeze = u < 0.3f ? 0.7f * OutSine(u / 0.3f) : 0.7f * (1.0f - InOutSine((u - 0.3f) / 0.4f));
    // The shortening at work: u 0.15 gives about 0.49, u 0.3 the full 0.7, u 0.5 gives 0.35, and
    // from 0.7 on it is 0.
    float armLength = math::Length(arm);
    Vector3 armDir = armLength > 1e-5f ? arm / armLength : Vector3(0, 1, 0);
    // The pole is kept at least 0.5 long: an arm of 1 at full squeeze would leave 0.3 and is held
    // at 0.5.
    Vector3 hand = pivot_ + armDir * std::max(0.5f, armLength - squeeze);
    // Bend: the middle bows out towards the swing's motion, most at 0.3 of the swing.
    float bend = u < 0.3f ? OutSine(u / 0.3f) : 1.0f - 0.75f * InOutSine((u - 0.3f) / 0.7f);
    // For an upright arm at heading 0 this is +Z, the way the racer is going. The bend falls from
    // 1 at its peak to 0.25 at the end, so the pole stays slightly bowed.
    Vector3 motion = math::Normalize(math::Cross(right, armDir));
    // The middle piece is a control point, and the curve passes only halfway towards it, hence the
    // 2: with bendAmount 0.5 at full bend it sits 1 unit off the line and the drawn pole bows by
    // 0.5.
    Vector3 center = (pivot_ + hand) * 0.5f + motion * (bendAmount * bend * 2.0f);
    stickStart->transform().SetPosition(hand);
    stickCenter->transform().SetPosition(center);
    stickEnd->transform().SetPosition(pivot_);
    // The arm points from pivot to hand, while OrientPieces expects the direction from hand to far
    // end.
    OrientPieces(-armDir);
    DrawStick();
}

// Lets go of the pole for good. The character is dropped first, so later contacts are ignored by
// OnStickInteraction.
void Stick::ReleaseStick() {
    linkedCharacter = nullptr;
    // Must come before the sequence at the end, which it would otherwise stop, leaving the pole
    // lying there.
    StopTweens(false, false);
    // The hand end leaves from where it was drawn, in the hands, not from the swing's grip.
    if (isJumpAnimation && drawHeld_) stickStart->transform().SetPosition(heldAt_);
    // Cleared after the hand piece was moved to the held point. From here on the drawing reads the
    // piece itself, so the visible end does not jump.
    drawHeld_ = false;
    isJumpAnimation = false;
    released_ = true;
    ActivateRagDoll();
    // Long enough to see it fall, short enough that dropped poles do not litter the course.
    Sequence({Delay(droppedLifetime), Finish([this] { Destroy(); })});
}

// One random force is drawn and given to all three pieces, so they are thrown the same way: to
// either side, but with y and z above zero.
void Stick::ActivateRagDoll() {
    auto& rnd = engine::Random::Global();
    Vector3 force(rnd.Range(-100.0f, 100.0f), rnd.Range(100.0f, 1000.0f), rnd.Range(300.0f, 700.0f));
    for (StickPart* part : {stickStart, stickCenter, stickEnd}) part->UnfreezeAll(force);
}

// Moves only the drawn hand end, for the length of a vault; the hand piece stays on the path of
// the swing. The point holds for later drawings until a new one is given.
void Stick::DrawHeldAt(const Vector3& hands) {
    if (!isJumpAnimation) return;
    drawHeld_ = true;
    heldAt_ = hands;
    DrawStick();
}

// A quadratic Bezier curve: t 0 gives the hand end, t 1 the far end, and the middle piece pulls
// the curve without lying on it. DrawStick has the same formula on positions read once; the two
// must agree, or the skin would be bound to another line than the one drawn.
Vector3 Stick::Curve(float t) const {
    Vector3 S = drawHeld_ && isJumpAnimation ? heldAt_ : stickStart->transform().position(), C = stickCenter->transform().position(),
            E = stickEnd->transform().position();
    Vector3 a = S + (C - S) * t, b = C + (E - C) * t;
    return a + (b - a) * t;
}

// Puts bone i at i/n along the curve and turns it towards the point at (i + 1)/n. No bone sits at
// the very end; the last one reaches it through its vertices.
void Stick::DrawStick() {
    if (graphs.empty()) return;
    // One read of the three pieces for the whole curve; nothing to redo when neither
    // they nor the pole's own transform moved since the last drawing (a carried pole is
    // placed twice a frame, a resting one not at all).
    const Vector3 S = drawHeld_ && isJumpAnimation ? heldAt_ : stickStart->transform().position();
    const Vector3 C = stickCenter->transform().position(), E = stickEnd->transform().position();
    const engine::Transform& frame = transform();
    // The comparison is exact, so the smallest movement draws again.
    if (drawnValid_ && frame.changeStamp() == drawnStamp_ && S == drawnShape_[0] && C == drawnShape_[1] &&
        E == drawnShape_[2])
        return;
    auto curve = [&](float t) {
        Vector3 a = S + (C - S) * t, b = C + (E - C) * t;
        return a + (b - a) * t;
    };
    const int n = int(graphs.size());
    // The bones share the pole as parent: its inverse is taken once, not per bone.
    const engine::Matrix4 toLocal = frame.worldToLocalMatrix();
    const engine::Quaternion unturn = glm::inverse(frame.rotation());
    // Bones lie across the curve: each one's look rotation turned a quarter about Y.
    static const engine::Quaternion quarterTurn = math::Euler(0, 90, 0);
    Vector3 up(0, 1, 0);
    Vector3 p = curve(0.0f);
    for (int i = 0; i < n; ++i) {
        Vector3 next = curve(float(i + 1) / float(n));
        engine::Transform& bone = *graphs[size_t(i)];
        // A bone that has been moved under another parent cannot use the pole's inverse and is
        // written in world space.
        const bool mine = bone.parent() == &frame;
        Vector3 d = next - p;
        // Two points this close give no direction, so the bone is moved and keeps its rotation.
        if (math::Length(d) < 1e-5f) {
            if (mine) bone.SetLocalPosition(Vector3(toLocal * engine::Vector4(p, 1.0f)));
            else
                bone.SetPosition(p);
        } else {
            // A look rotation is undefined when up runs along the direction, as on an upright
            // pole, so X takes over, for the bones after it as well.
            if (std::abs(math::Dot(math::Normalize(d), math::Normalize(up))) > 0.999f) up = Vector3(1, 0, 0);
            const engine::Quaternion q = math::LookRotation(math::Normalize(d), up) * quarterTurn;
            if (mine) bone.SetLocalPositionAndRotation(Vector3(toLocal * engine::Vector4(p, 1.0f)), unturn * q);
            else
                bone.SetPositionAndRotation(p, q);
            // The other bones take the first one's up, which keeps the tube from twisting between
            // them. The quarter turn about Y leaves this axis where it was.
            if (i == 0) up = bone.up();
        }
        p = next;
    }
    midPoint = curve(0.5f);
    drawnShape_[0] = S;
    drawnShape_[1] = C;
    drawnShape_[2] = E;
    drawnStamp_ = frame.changeStamp();
    drawnValid_ = true;
}

// Advances the swing; carried and released poles are not moved here. The time keeps counting past
// the end until ReleaseStick or OnReset clears the flag.
void Stick::Update() {
    if (!isJumpAnimation) return;
    vaultElapsed_ += engine::Time::deltaTime();
    PlaceVault();
}

// A released pole has no placing code to redraw it, so it follows its falling pieces here, after
// the frame's Update calls.
void Stick::LateUpdate() {
    if (released_) DrawStick();
    CheckStickStartRotation();
}

// Passes contacts of the pole on to the racer holding it; a released pole has none and ignores
// them. A jump trigger asks for a vault. The element is looked up through the parents, as the
// collider may sit on a child, and a springboard touched by the pole is not reported.
void Stick::OnStickInteration(engine::Collider& collider, const engine::Collision* contact) {
    if (!linkedCharacter) return;
    if (collider.gameObject().GetComponent<generation::BotJumpTrigger>()) linkedCharacter->TryVault();
    auto* element = collider.gameObject().GetComponentInParent<generation::DynamicGenerationElement>();
    if (element && !dynamic_cast<generation::Springboard*>(element))
        linkedCharacter->OnInteraction(&collider, true, contact);
}

}  // namespace vantor::application::entities
