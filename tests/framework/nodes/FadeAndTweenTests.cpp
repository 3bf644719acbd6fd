/*
 * Checks the tween builders and component helpers of Node against the engine components they write
 * to. A test makes a bare node, adds the components in question, starts sequences and steps the
 * world by sixtieths of a second until the values can be read. The tween manager is one shared
 * instance, so the fixture empties it around each test. A builder does nothing visible until it is
 * passed to Sequence and frames have run.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiMesh.hpp"
#include "framework/entities/Node.hpp"

using namespace vantor::framework;

namespace {

// The smallest concrete node: it adds nothing but a type name, so what the tests see comes from
// Node itself.
class Blank : public Node {
public:
    std::string_view TypeName() const override { return "Test.Blank"; }
};

class TweenWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is shared by the whole process; tweens left from another test would
        // otherwise run in this world too.
        engine::TweenManager::Instance().Clear();
        world.AddModule(engine::TweenManager::Instance());
    }
    void TearDown() override { engine::TweenManager::Instance().Clear(); }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, as the float product can fall
        // just short of a whole number. Run(0.5f) gives 30 frames, Run(0.1f) gives 6.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    Blank& Make(const char* name) { return world.CreateObject(name).AddComponent<Blank>(); }
    engine::World world;
};

// A label with its own text and a canvas group over it: fades go through the group,
// and a fade back in starts from where the fade out left it.
TEST_F(TweenWorld, FadeInStartsFromTheGroupAlphaTheFadeOutLeft) {
    Blank& hint = Make("hint");
    auto& group = hint.gameObject().AddComponent<engine::CanvasGroup>();
    auto& text = hint.gameObject().AddComponent<engine::Text>();
    hint.SetFade(1.0f);
    // Both fades are built while the alpha is 1. The second must read its start value when it
    // begins, not here, or it would start at 1 and show no fade in.
    hint.Sequence({hint.Fade(0.5f, 0.0f), hint.Fade(0.5f, 1.0f)});
    Run(0.5f);
    EXPECT_NEAR(group.alpha, 0.0f, 0.05f);
    // Six of the 30 frames of the fade in; a linear fade would stand at 0.2, inside the two bounds
    // below.
    Run(0.1f);
    EXPECT_LT(group.alpha, 0.4f) << "the fade in pops instead of easing up from 0";
    EXPECT_GT(group.alpha, 0.05f);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f) << "the text's own alpha is left alone";
    Run(0.5f);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4f);
}

// Whatever a node carries, GetFade reads back what SetFade wrote.
TEST_F(TweenWorld, FadeRoundTripsOnEveryComponentMix) {
    struct Case {
        bool group, image, text;
    };
    for (Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, false}, Case{false, false, true},
                   Case{true, true, true}}) {
        Blank& n = Make("mix");
        if (c.group) n.gameObject().AddComponent<engine::CanvasGroup>();
        if (c.image) n.gameObject().AddComponent<engine::Image>();
        if (c.text) n.gameObject().AddComponent<engine::Text>();
        n.SetFade(0.25f);
        EXPECT_FLOAT_EQ(n.GetFade(), 0.25f) << c.group << c.image << c.text;
        // With a group present the value has to be on the group itself, not just on the image or
        // text.
        if (auto* g = n.GetComponent<engine::CanvasGroup>()) {
            EXPECT_FLOAT_EQ(g->alpha, 0.25f);
        }
    }
    // With nothing to fade, reading gives 0 and does not fail.
    EXPECT_FLOAT_EQ(Make("none").GetFade(), 0.0f);
}

// Two relative scale tweens at once: the blendable form adds both changes.
TEST_F(TweenWorld, BlendableScaleBysAddUp) {
    Blank& glow = Make("glow");
    // From zero, the final scale is the plain sum of the changes: 1.2 on x, 1.2 on y and 0 on z.
    glow.SetScale(0.0f);
    glow.Sequence({glow.BlendableScaleBy(0.5f, Vector3(1.2f, 0.0f, 0.0f))});
    // A separate sequence, so it overlaps the first for half a second. Writing absolute scales
    // would let one tween wipe out the other's axis.
    glow.Sequence({glow.BlendableScaleBy(1.0f, Vector3(0.0f, 1.2f, 0.0f))});
    Run(1.1f);
    EXPECT_NEAR(glow.GetScaleX(), 1.2f, 1e-3f);
    EXPECT_NEAR(glow.GetScaleY(), 1.2f, 1e-3f);
    EXPECT_NEAR(glow.GetScaleZ(), 0.0f, 1e-6f);
}

TEST_F(TweenWorld, ColourTweensTheFirstComponentOnly) {
    Blank& n = Make("tint");
    auto& image = n.gameObject().AddComponent<engine::Image>();
    n.Sequence({n.Color(0.5f, engine::Color(1, 0, 0, 1))});
    Run(0.6f);
    EXPECT_FLOAT_EQ(image.color.g, 0.0f);
    Blank& shot = Make("shot");
    auto& cam = shot.gameObject().AddComponent<engine::Camera>();
    auto& img2 = shot.gameObject().AddComponent<engine::Image>();
    // The target has no red, so the image's red would fall to 0 if the tween reached it as well.
    shot.Sequence({shot.Color(0.5f, engine::Color(0, 0, 1, 1))});
    Run(0.6f);
    EXPECT_FLOAT_EQ(cam.backgroundColor.b, 1.0f);
    EXPECT_FLOAT_EQ(img2.color.r, 1.0f) << "the camera comes first; the image keeps its colour";
}

TEST_F(TweenWorld, PitchAndVolumeTweenTheAudioSource) {
    Blank& n = Make("voice");
    auto& src = n.gameObject().AddComponent<engine::AudioSource>();
    n.Sequence({n.Pitch(0.5f, 2.0f)});
    n.Sequence({n.Volume(0.5f, 0.0f)});
    // Fifteen of 30 frames, so both values are halfway: pitch from 1 to 2 at 1.5, volume from 1 to
    // 0 at 0.5.
    Run(0.25f);
    EXPECT_NEAR(src.pitch, 1.5f, 0.05f);
    EXPECT_NEAR(src.volume, 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(src.pitch, 2.0f);
    EXPECT_FLOAT_EQ(src.volume, 0.0f);
    // Without a source the tween is a plain wait.
    Blank& mute = Make("mute");
    EXPECT_TRUE(mute.Pitch(0.5f, 2.0f).IsActive());
}

TEST_F(TweenWorld, RigidBodyMovesOneAxisAndRefusesWithoutABody) {
    engine::PhysicsWorld physics(world);
    Blank& lift = Make("lift");
    auto& body = lift.gameObject().AddComponent<engine::Rigidbody>();
    // A kinematic body is not pulled down by gravity, so the tween alone decides the height.
    body.SetKinematic(true);
    lift.transform().SetPosition(Vector3(1, 2, 3));
    world.Frame(1.0f / 60.0f);
    lift.Sequence({lift.RBMoveY(5.0f, 0.5f)});
    Run(0.6f);
    EXPECT_NEAR(lift.transform().position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(lift.transform().position().x, 1.0f, 1e-4f) << "other axes stay";
    EXPECT_NEAR(lift.transform().position().z, 3.0f, 1e-4f);
    lift.Sequence({lift.RBRotate(Vector3(0, 90, 0), 0.5f)});
    Run(0.6f);
    EXPECT_NEAR(engine::math::EulerAngles(lift.transform().rotation()).y, 90.0f, 0.5f);
    Blank& bare = Make("bare");
    // The refusal comes from the builder call itself, before any sequence starts, unlike Pitch,
    // which turns into a wait when its component is missing.
    EXPECT_THROW(bare.RBMove(Vector3(0.0f), 1.0f), std::runtime_error);
}

TEST(ImageFlip, MirrorsTheSpriteCoordinatesOnly) {
    engine::Image image;
    engine::UiMesh plain, flipped;
    engine::Rect r{0, 0, 10, 10};
    image.Build(plain, r);
    image.flipX = true;
    image.Build(flipped, r);
    // Fatal on purpose, because the loop indexes both meshes with one counter.
    ASSERT_EQ(plain.vertices.size(), flipped.vertices.size());
    for (size_t i = 0; i < plain.vertices.size(); ++i) {
        EXPECT_EQ(plain.vertices[i].position, flipped.vertices[i].position);
        // Mirrors u about the middle, so 0.25 becomes 0.75. The vertices keep their order and
        // place, which is why they can be compared pairwise.
        EXPECT_FLOAT_EQ(flipped.vertices[i].uv.x, 1.0f - plain.vertices[i].uv.x);
        EXPECT_FLOAT_EQ(flipped.vertices[i].uv.y, plain.vertices[i].uv.y);
    }
}

}  // namespace

namespace {

TEST_F(TweenWorld, NodeComponentHelpers) {
    Blank& n = Make("helpers");
    auto& image = n.gameObject().AddComponent<engine::Image>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(Node::whiteSquareSpriteName);
    n.SetSprite(sprite);
    EXPECT_EQ(image.overrideSprite, sprite) << "a UI image takes even the white square";
    n.SetFlipX(true);
    EXPECT_TRUE(image.flipX);
    EXPECT_TRUE(n.GetFlipX());

    auto& renderer = n.gameObject().AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    n.SetMaterial(material);
    EXPECT_EQ(renderer.sharedMaterial(), material);
    auto texture = std::make_shared<engine::RenderTexture>(4, 4);
    n.SetTexture(texture);
    EXPECT_EQ(renderer.material().GetTexture("_BaseMap"), texture);

    auto& cam = n.gameObject().AddComponent<engine::Camera>();
    n.SetRenderTexture(texture);
    EXPECT_EQ(cam.targetTexture(), texture);
    // Null is a valid argument and takes the target off the camera.
    n.SetRenderTexture(nullptr);
    EXPECT_EQ(cam.targetTexture(), nullptr);
}

TEST_F(TweenWorld, NodeBodyHelpers) {
    engine::PhysicsWorld physics(world);
    Blank& n = Make("body");
    EXPECT_EQ(n.GetGravityScale(), 0.0f) << "no body: zero";
    auto& body = n.gameObject().AddComponent<engine::Rigidbody>();
    n.SetGravityScale(0.5f);
    EXPECT_FLOAT_EQ(n.GetGravityScale(), 0.5f);
    using BT = Node::BodyType;
    // Static also reports as kinematic, so that flag alone cannot tell the two apart. Dynamic
    // comes last, which leaves the body movable for the velocity checks below.
    for (BT t : {BT::Kinematic, BT::Static, BT::Dynamic}) {
        n.SetBodyType(t);
        EXPECT_EQ(n.GetBodyType(), t);
        EXPECT_EQ(body.isKinematic(), t != BT::Dynamic);
    }
    n.SetVelocity(1, 2, 3);
    n.SetVelocityY(7);
    EXPECT_EQ(n.GetVelocity(), Vector3(1, 7, 3));
    n.SetVelocity(4.0f, 5.0f);
    EXPECT_EQ(n.GetVelocity(), Vector3(4, 5, 3)) << "the two-axis form keeps z";
    // A single number turns about z and leaves x and y at zero.
    n.SetAngularVelocity(0.25f);
    EXPECT_EQ(n.GetAngularVelocity(), Vector3(0, 0, 0.25f));
}

}  // namespace
