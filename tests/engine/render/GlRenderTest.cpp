// The renderer drawing for real through SDL's offscreen driver (skipped where there is
// no GL at all), and doing nothing, safely, where there is none.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "ShaderProgram.hpp"
#include "ShaderSources.hpp"
#include "engine/render/Texture.hpp"

namespace engine {
namespace {

// One pixel's colour channels, 0 to 255, held as ints so that gtest prints them as numbers and not
// as characters.
struct Px {
    int r, g, b;
};

// Gives each test a 160 x 120 offscreen context, a world, a renderer and a camera on a black
// background. A test places its objects, calls Frame, fetches the pixels with Screen and looks at
// single ones with At. Screen has to come before At, because it fills in the width that At
// computes with.
class GlScene : public ::testing::Test {
protected:
    // The platform comes first because the renderer needs its context. When it can't be made,
    // GTEST_SKIP returns from here with the other pointers still null; gtest then leaves out the
    // test body but still calls TearDown.
    void SetUp() override {
        WindowOptions wo;
        wo.offscreen = true;
        wo.vsync = false;
        wo.width = 160;
        wo.height = 120;
        wo.preferGles = GetParam();
        try {
            platform_ = CreateSdlPlatform(wo);
        } catch (const PlatformError& e) {
            GTEST_SKIP() << "no offscreen GL: " << e.what();
        }
        world_ = std::make_unique<World>();
        renderer_ = std::make_unique<RenderSystem>(*world_);
        GameObject& cam = world_->CreateObject("Camera");
        camera_ = &cam.AddComponent<Camera>();
        camera_->backgroundColor = {0, 0, 0, 1};
        // Shader globals are static, so fog values or a hole radius set by an earlier test would
        // otherwise colour this one's frame.
        Shader::ClearGlobals();
    }
    void TearDown() override {
        // The reverse of SetUp: the renderer was built on the world, and both were used with the
        // platform's context, so the context goes last. After a skipped SetUp the pointers are
        // null and the resets do nothing.
        renderer_.reset();
        world_.reset();
        platform_.reset();
        RenderSettings::Reset();
    }
    // A plain virtual, not gtest's value parameter: SetUp asks it whether to prefer an ES context.
    virtual bool GetParam() const { return false; }

    // A cube lit only by a white ambient light, so its colour shows as authored.
    MeshRenderer& Cube(Vector3 pos, Color c, float size = 1.0f) {
        GameObject& go = world_->CreateObject("Cube");
        go.transform().SetPosition(pos);
        go.transform().SetLocalScale(Vector3(size));
        auto m = std::make_shared<Material>("Unlit");
        m->SetColor(c);
        return AddMeshRenderer(go, Primitives::Box(), m);
    }
    void Frame() { world_->RunRender(); }
    // Every built-in shader with every combination of the features it knows.
    static void CompileEveryVariant() {
        size_t n = 0;
        const ShaderSource* all = ShaderSources(n);
        // f runs through the bit patterns of all features and skips those with a bit this shader
        // doesn't list. For features 0b101 the patterns 0, 1, 4 and 5 are compiled.
        for (size_t i = 0; i < n; ++i)
            for (unsigned f = 0; f < 1u << kShaderFeatureCount; ++f)
                if ((f & all[i].features) == f) {
                    EXPECT_NO_THROW(ShaderProgram::Get(all[i].name, f)) << all[i].name << " " << f;
                }
    }
    // Fills w_ and h_ as a side effect. The rows come top first.
    std::vector<uint8_t> Screen() { return ReadScreenPixels(w_, h_); }
    Px At(const std::vector<uint8_t>& px, int x, int y) const {
        // Four bytes per pixel, row by row: (80, 60) at width 160 starts at byte (60 * 160 + 80) *
        // 4 = 38720. Nothing checks the range, so x and y must lie inside the frame.
        const uint8_t* p = &px[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Members are destroyed from the last to the first, so even without TearDown the renderer
    // would go before the world and the world before the platform.
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RenderSystem> renderer_;
    Camera* camera_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(GlScene, EveryShaderCompilesUnderThisContext) {
    CompileEveryVariant();
}

TEST_F(GlScene, PlusXShowsOnTheRightAndUpOnTop) {
    Cube({2, 0, 8}, {1, 0, 0, 1});
    Cube({-2, 0, 8}, {0, 0, 1, 1});
    Cube({0, 2, 8}, {0, 1, 0, 1});
    Frame();
    auto px = Screen();
    ASSERT_EQ(w_, 160);
    Vector3 red = camera_->WorldToScreenPoint({2, 0, 8});
    // Screen points count y upwards but the pixel rows count downwards, hence the flip: in a frame
    // 120 high, y = 100 is row 19.
    Px right = At(px, int(red.x), h_ - 1 - int(red.y));
    EXPECT_GT(red.x, 80.0f);
    EXPECT_GT(right.r, 200);
    EXPECT_LT(right.b, 50);
    EXPECT_GT(At(px, 160 - int(red.x), h_ / 2).b, 200) << "blue at -x on the left";
    Vector3 green = camera_->WorldToScreenPoint({0, 2, 8});
    EXPECT_GT(At(px, int(green.x), h_ - 1 - int(green.y)).g, 200) << "green above, near the top of the image";
    EXPECT_LT(h_ - 1 - int(green.y), h_ / 2);
}

TEST_F(GlScene, SameMeshAndMaterialIsOneDrawWhateverTheBlockColours) {
    auto mesh = Primitives::Box();
    auto mat = std::make_shared<Material>("Unlit");
    for (int i = 0; i < 200; ++i) {
        GameObject& go = world_->CreateObject("Box");
        // A grid of 20 columns and 10 rows centred on the view: i % 20 gives x from -9.5 to 9.5,
        // and the integer division i / 20 gives y from -4.5 to 4.5.
        go.transform().SetPosition({float(i % 20) - 9.5f, float(i / 20) - 4.5f, 20});
        go.transform().SetLocalScale(Vector3(0.8f));
        auto& r = AddMeshRenderer(go, mesh, mat);
        // The colour sits in each renderer's block and the material stays shared, which is what
        // lets the 200 boxes go out as instances of one call.
        MaterialPropertyBlock b;
        b.SetColor("_BaseColor", i % 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
        r.SetPropertyBlock(b);
    }
    Frame();
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 1);
    EXPECT_EQ(renderer_->stats().instances, 200);
    auto px = Screen();
    int red = 0, green = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        red += px[i] > 200 && px[i + 1] < 60;
        green += px[i + 1] > 200 && px[i] < 60;
    }
    // Half of the boxes have each colour, so 500 asks for just 5 pixels from each of 100 boxes; it
    // proves that both colours arrive, not how large the boxes are.
    EXPECT_GT(red, 500);
    EXPECT_GT(green, 500);
}

TEST_F(GlScene, HiddenRenderersAndCulledLayersAreNotDrawn) {
    auto& a = Cube({0, 0, 5}, {1, 1, 1, 1});
    auto& b = Cube({1, 0, 5}, {1, 1, 1, 1});
    b.gameObject().SetLayer(3);
    // Clears bit 3 and leaves the others set, so the camera passes over layer 3, where b now is.
    camera_->cullingMask = ~(1u << 3);
    Frame();
    EXPECT_EQ(renderer_->stats().instances, 1);
    a.SetEnabled(false);
    Frame();
    EXPECT_EQ(renderer_->stats().instances, 0);
}

TEST_F(GlScene, LitShaderShadesSunSideBrighterAndFinalColorFlashesWhite) {
    GameObject& sun = world_->CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    auto& light = sun.AddComponent<Light>();
    light.shadows = LightShadows::None;
    // The same grey from above, the sides and below, so any difference between the faces comes
    // from the sun.
    RenderSettings::ambientSkyColor = RenderSettings::ambientEquatorColor = RenderSettings::ambientGroundColor = {0.2f, 0.2f, 0.2f, 1};
    camera_->transform().SetPosition({0, 4, 0});
    camera_->transform().LookAt({0, 0, 6});
    auto& cube = AddMeshRenderer(world_->CreateObject("C"), Primitives::Box({3, 3, 3}));
    cube.transform().SetPosition({0, 0, 6});
    Frame();
    auto px = Screen();
    // The 3-unit box around (0, 0, 6) has its top face at y = 1.5 and its front face at z = 4.5,
    // so these points lie on the two faces. The front stands at right angles to a sun shining
    // straight down and gets ambient light alone.
    Vector3 top = camera_->WorldToScreenPoint({0, 1.5f, 6.5f});
    Vector3 front = camera_->WorldToScreenPoint({0, -0.5f, 4.5f});
    int topL = At(px, int(top.x), h_ - 1 - int(top.y)).g, frontL = At(px, int(front.x), h_ - 1 - int(front.y)).g;
    EXPECT_GT(topL, 230);
    EXPECT_LT(frontL, 80);
    MaterialPropertyBlock flash;
    flash.SetColor("_FinalColor", {1, 1, 1, 1});
    cube.SetPropertyBlock(flash);
    Frame();
    px = Screen();
    EXPECT_GT(At(px, int(front.x), h_ - 1 - int(front.y)).g, 250) << "a full _FinalColor covers the lit colour";
}

// The depth pass draws only the part of the map the camera can read: a caster out of
// sight whose shadow falls in view is drawn into the map, one whose shadow falls out of
// sight is left out.
TEST_F(GlScene, OnlyCastersWhoseShadowCanBeSeenAreDrawnIntoTheMap) {
    GameObject& sun = world_->CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<Light>();
    camera_->transform().SetPosition({0, 2, 0});
    camera_->transform().LookAt({0, 0, 4});
    AddMeshRenderer(world_->CreateObject("Ground"), Primitives::Box({20, 1, 20})).transform().SetPosition({0, -0.5f, 4});
    auto& caster = AddMeshRenderer(world_->CreateObject("Caster"), Primitives::Box({2, 0.2f, 2}));
    caster.transform().SetPosition({0, 3, 4});  // over the view's top edge, its shadow in the middle
    Frame();
    EXPECT_EQ(renderer_->stats().instances, 1) << "only the ground is in view";
    // Ground and caster are different meshes, so they take two depth calls, although the caster
    // isn't among the instances of the camera pass.
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, 2);

    // Behind the camera its shadow lies out of sight, though still inside the shadow box.
    caster.transform().SetPosition({0, 3, -2});
    // The sun shines straight down, so the shadow now falls around z = -2, behind a camera at z =
    // 0 that looks towards +z. The ground's call is the one left.
    Frame();
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, 1);
}

// The depth pass draws a mesh's casters as one call whatever their materials, and a
// mesh of several parts as one call whatever its parts' materials; the camera pass
// still draws one call per material.
TEST_F(GlScene, TheDepthPassGroupsCastersByMeshAlone) {
    GameObject& sun = world_->CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>();
    camera_->transform().SetPosition({0, 4, 0});
    camera_->transform().LookAt({0, 0, 6});
    // A copy, so that splitting it into parts below changes this mesh alone.
    auto model = std::make_shared<Mesh>(*Primitives::Box({1, 1, 1}));
    // Serves both as the length of each part and as the start of the second one. The index count
    // has to be a multiple of 6, or the cut would go through a triangle.
    uint32_t half = static_cast<uint32_t>(model->indices().size() / 2);
    model->subMeshes() = {{0, half, {}}, {half, half, {}}};
    for (int i = 0; i < 3; ++i) {
        GameObject& go = world_->CreateObject("Model");
        go.transform().SetPosition({float(i) * 1.5f - 1.5f, 0.5f, 6});
        AddMeshRenderer(go, model).SetSharedMaterials({std::make_shared<Material>("Lit"), std::make_shared<Material>("Lit")});
    }
    Frame();
    // Three objects with two materials of their own make 3 * 2 = 6 camera calls; they share one
    // mesh, so the depth pass needs one.
    EXPECT_EQ(renderer_->stats().sceneDrawCalls, 6);
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, 1);
}

TEST_F(GlScene, FogGlobalsMeltFarThingsIntoTheFogColour) {
    Cube({0, 0, 4}, {1, 0, 0, 1}, 1.0f);
    Cube({0, 0, 60}, {1, 0, 0, 1}, 12.0f);
    Shader::SetGlobalVector("fogDistances", {0, 1, 10, 20});
    // Start and end colour are the same blue, so the expected pixel doesn't depend on how the two
    // are mixed.
    Shader::SetGlobalColor("startColor", {0, 0, 1, 1});
    Shader::SetGlobalColor("endColor", {0, 0, 1, 1});
    Shader::SetGlobalVector("fogOffset", {0, -100, 0, 0});
    camera_->fieldOfView = 30;
    Frame();
    auto px = Screen();
    Px nearPx = At(px, 80, 60);
    EXPECT_GT(nearPx.r, 200) << "near: no fog";
    // At 5 degrees the view is about 2 * 54 * tan(2.5) = 4.7 units high at the far cube's front
    // face, so the 12-unit cube fills the frame.
    camera_->fieldOfView = 5;
    // Both cubes carry this name. The test relies on Find returning the one created first, which
    // is the near one; otherwise it would stay in front of the far cube.
    world_->Find("Cube")->SetActive(false);
    Frame();
    px = Screen();
    Px farPx = At(px, 80, 60);
    EXPECT_LT(farPx.r, 20);
    EXPECT_GT(farPx.b, 230) << "far: all fog";
}

TEST_F(GlScene, RenderTextureCameraDrawsTheRightWayUp) {
    Cube({0, 1.5f, 6}, {1, 0, 0, 1});
    auto rt = std::make_shared<RenderTexture>(64, 64, 24, "icon");
    GameObject& iconGo = world_->CreateObject("IconCamera");
    Camera& icon = iconGo.AddComponent<Camera>();
    icon.backgroundColor = {0, 0, 1, 1};
    icon.SetTargetTexture(rt);
    // Draws this camera directly, without a Frame, so the texture can be read straight afterwards.
    icon.Render();
    auto px = rt->ReadPixels();
    ASSERT_EQ(px.size(), 64u * 64u * 4u);
    Vector3 p = icon.WorldToScreenPoint({0, 1.5f, 6});
    int row = 63 - int(p.y);  // rows are top first
    EXPECT_LT(row, 32);
    EXPECT_GT(px[(size_t(row) * 64 + 32) * 4], 200) << "red near the top";
    EXPECT_GT(px[(size_t(60) * 64 + 32) * 4 + 2], 200) << "background at the bottom";
    EXPECT_NE(rt->handle(), 0u);
}

// An icon drawn once gives its depth buffer back, or all its buffers while nothing
// shows it; drawn again, it has them again (the near cube hides the far one, which the
// renderer draws after it).
TEST_F(GlScene, RenderTextureDrawsWithDepthAgainAfterReleasingIt) {
    Cube({0, 0, 4}, {0, 1, 0, 1});
    Cube({0, 0, 8}, {1, 0, 0, 1}, 3.0f);
    auto rt = std::make_shared<RenderTexture>(32, 32, 24, "icon");
    Camera& icon = world_->CreateObject("IconCamera").AddComponent<Camera>();
    icon.SetTargetTexture(rt);
    // Round 0 draws with new buffers, round 1 after the depth buffer was given back and round 2
    // after everything was. A missing depth buffer would show as red in the centre.
    for (int round = 0; round < 3; ++round) {
        icon.Render();
        auto px = rt->ReadPixels();
        ASSERT_EQ(px.size(), 32u * 32u * 4u);
        const uint8_t* centre = &px[(size_t(16) * 32 + 16) * 4];
        EXPECT_GT(centre[1], 200) << "round " << round;
        EXPECT_LT(centre[0], 50) << "round " << round;
        if (round == 0) {
            rt->ReleaseDepth();
        } else {
            rt->Release();
            EXPECT_EQ(rt->handle(), 0u) << "a released picture is no texture until drawn again";
        }
    }
}

TEST_F(GlScene, ScreenHoleClosesToBlackAroundItsCentre) {
    // White, so a dark pixel can only come from the effect.
    camera_->backgroundColor = {1, 1, 1, 1};
    auto hole = std::make_shared<Material>("Hidden/Custom/ScreenHole");
    renderer_->SetPostEffect(hole);
    Shader::SetGlobalFloat("_HoleRadius", 1.0f);
    Frame();
    auto px = Screen();
    EXPECT_GT(At(px, 0, 0).r, 250) << "fully open: the frame shows to the corners";
    EXPECT_GT(At(px, 159, 119).r, 250);
    EXPECT_EQ(renderer_->stats().drawCalls, 0) << "fully open is a plain copy: no pass";
    Shader::SetGlobalFloat("_HoleRadius", 0.3f);
    // With the centre in the corner, pixel (2, 117) is 2 columns and 119 - 117 = 2 rows away from
    // it, well inside the radius, and (157, 2) is at the opposite corner.
    hole->SetVector("_Center", {0, 0, 0, 0});  // bottom left
    Frame();
    EXPECT_EQ(renderer_->stats().drawCalls, 1) << "closing: the circle's pass";
    px = Screen();
    EXPECT_GT(At(px, 2, 117).r, 250) << "inside the hole, bottom left";
    EXPECT_LT(At(px, 157, 2).r, 5) << "outside, top right";
    Shader::SetGlobalFloat("_HoleRadius", 0.0f);
    Frame();
    px = Screen();
    EXPECT_LT(At(px, 2, 117).r, 5) << "closed";
}

// Draws 50 small quads, the first 25 with texA and the rest with texB, then one large quad of texB
// under the clip. The textures are borrowed pointers and must outlive the drawing; null draws
// plain white.
class Quads : public Overlay {
public:
    const Texture* texA = nullptr;
    const Texture* texB = nullptr;
    ClipRect clip;
    int order = 0;
    int Order() const override { return order; }
    void DrawOverlay(Draw2D& d) override {
        // Ten quads to a row, 16 apart and 14 wide. The fifth row ends at 64 + 14 = 78, clear of
        // the clipped quad that starts at y = 100.
        for (int i = 0; i < 50; ++i) Quad(d, i < 25 ? texA : texB, float(i % 10) * 16, float(i / 10) * 16);
        d.SetClip(clip);
        Quad(d, texB, 0, 100, 160);
        calls = d.drawCalls();
    }
    static void Quad(Draw2D& d, const Texture* t, float x, float y, float size = 14) {
        Color c(1, 1, 0, 1);
        Vertex2D v[4] = {{{x, y}, {0, 0}, c}, {{x + size, y}, {1, 0}, c}, {{x + size, y + size}, {1, 1}, c}, {{x, y + size}, {0, 1}, c}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        d.Triangles(t, v, 4, idx, 6);
    }
    int calls = 0;
};

TEST_F(GlScene, OverlaysBatchByTextureAndClipOverThePostEffect) {
    // 2 * 2 texels of 4 bytes, all 255: opaque white, so the quads show their own yellow. The
    // temporary vector lives until the call is over.
    auto tex = Texture::Create(2, 2, TextureFormat::RGBA8, std::vector<uint8_t>(16, 255).data());
    Quads q;
    q.texA = q.texB = tex.get();
    q.clip = {0, 100, 40, 20};
    AddOverlay(q);
    // The globals were cleared, so _HoleRadius is 0 and the closed hole blacks out the frame.
    // Yellow in the result must have been drawn after the effect.
    renderer_->SetPostEffect(std::make_shared<Material>("Hidden/Custom/ScreenHole"));
    Frame();
    EXPECT_EQ(renderer_->stats().overlayDrawCalls, 2) << "one texture: one call, plus one for the clipped quad";
    auto px = Screen();
    EXPECT_GT(At(px, 4, 4).g, 250) << "drawn after the post effect";
    EXPECT_GT(At(px, 30, 110).r, 250);
    EXPECT_LT(At(px, 80, 110).r, 5) << "clipped away";
    // Now 25 quads of the texture, 25 white ones and the clipped white one, which the change of
    // clip keeps apart from the others: three calls.
    q.texB = nullptr;  // white: a second texture
    Frame();
    EXPECT_EQ(renderer_->stats().overlayDrawCalls, 3);
    // q lives on the stack and was registered by reference, so it has to be taken out before the
    // test ends.
    RemoveOverlay(q);
    Frame();
    EXPECT_EQ(renderer_->stats().overlayDrawCalls, 0);
}

TEST_F(GlScene, ScreenshotWritesAPngOfTheFrame) {
    Cube({0, 0, 5}, {1, 0, 0, 1}, 2.0f);
    Frame();
    std::filesystem::create_directories(LEAPLINE_TEST_OUTPUT_DIR);
    std::string path = std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/render_screenshot_test.png";
    // A picture left by an earlier run would otherwise hide a screenshot that was never written.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    EXPECT_GT(data[(60 * 160 + 80) * 4], 200);
    stbi_image_free(data);
    EXPECT_FALSE(SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(GlScene, TexturesUploadAndPngsLoad) {
    std::string path = std::string(LEAPLINE_TEST_OUTPUT_DIR) + "/render_texture_test.png";
    std::filesystem::create_directories(LEAPLINE_TEST_OUTPUT_DIR);
    uint8_t img[3 * 2 * 4] = {};
    // The last argument is the length of a row in bytes, 3 pixels * 4 channels = 12.
    stbi_write_png(path.c_str(), 3, 2, 4, img, 12);
    auto t = Texture::LoadPng(path);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_NE(t->handle(), 0u);
    EXPECT_NE(Texture::White()->handle(), 0u);
    // Null pixels are allowed here; the texture is filled in by Update. R8 takes one byte per
    // texel, so the 4 x 4 patch needs 16 bytes.
    auto glyphs = Texture::Create(8, 8, TextureFormat::R8, nullptr, TextureFilter::Nearest, "glyphs");
    std::vector<uint8_t> a(16, 255);
    glyphs->Update(2, 2, 4, 4, a.data());
    EXPECT_NE(glyphs->handle(), 0u);
}

// The same scene with an ES context preferred. It inherits the fixture but none of the tests
// defined on GlScene.
class GlesScene : public GlScene {
    bool GetParam() const override { return true; }
};

TEST_F(GlesScene, EveryShaderCompilesUnderEs3AndTheSceneDraws) {
    // Preferring ES is a wish: the platform can come up with another kind of context, and then
    // there is nothing to check here.
    if (!platform_->glesContext()) GTEST_SKIP() << "no ES context from this driver";
    CompileEveryVariant();
    Cube({0, 0, 5}, {1, 0, 0, 1}, 2.0f);
    Frame();
    auto px = Screen();
    EXPECT_GT(At(px, 80, 60).r, 200);
}

TEST(NoGl, RenderingIsANoOpButComponentsStillWork) {
    // The checks below mean something only while no platform is alive, which relies on the
    // fixtures above having destroyed theirs.
    ASSERT_EQ(Platform::GraphicsPlatform(), nullptr);
    World world;
    RenderSystem renderer(world);
    EXPECT_FALSE(renderer.hasGraphics());
    auto& cam = world.CreateObject("Camera").AddComponent<Camera>();
    (void)cam;
    auto& r = AddMeshRenderer(world.CreateObject("Box"), Primitives::Box({2, 2, 2}));
    GameObject& p = world.CreateObject("Dust");
    auto& ps = p.AddComponent<ParticleSystem>();
    ps.emission.rateOverTime = 60;
    // Half a second at 60 particles per second gives about 30, so asking for more than 20 leaves
    // room for rounding.
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_GT(ps.particleCount(), 20) << "particles simulate without a context";
    EXPECT_NEAR(r.bounds().size().x, 2.0f, 1e-5f);
    auto t = Texture::Create(4, 4, TextureFormat::RGBA8, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->handle(), 0u);
    t->Update(0, 0, 4, 4, std::vector<uint8_t>(64).data());
    RenderTexture rt(8, 8);
    EXPECT_FALSE(rt.Bind());
    EXPECT_TRUE(rt.ReadPixels().empty());
    LogCapture log;
    EXPECT_FALSE(SaveScreenshot("never.png"));
    EXPECT_TRUE(log.Contains("never.png"));
    EXPECT_THROW(Texture::LoadPng("/no/such/file.png"), std::runtime_error);
    try {
        Texture::LoadPng("/no/such/file.png");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/file.png"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
