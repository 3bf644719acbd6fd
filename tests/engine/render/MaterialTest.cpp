// Shared materials, instance copies, property blocks and global values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/Shader.hpp"

namespace engine {
namespace {

// Gives each test an empty material registry and a search folder of its own. Both settings are
// static, so TearDown resets them and deletes the folder.
class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("leapline-mats-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Materials");
        Material::ClearRegistry();
        // The root is the folder above "Materials": a material named Glass is read from
        // Materials/Glass.yaml below it.
        Material::SetSearchRoots({dir_.string()});
    }
    void TearDown() override {
        Material::ClearRegistry();
        Material::SetSearchRoots({});
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test looks the material up.
        std::ofstream(dir_ / "Materials" / (name + ".yaml")) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(Materials, FileFieldsBecomeShaderValuesAndState) {
    Write("Glass", R"(shader: Unlit
_BaseColor: "#336699CC"
_Emission: 0.5
_Center: [0.25, 0.75]
transparent: true
blend: additive
cull: off
zWrite: false
)");
    auto m = Material::Find("Glass");
    EXPECT_EQ(m->shader(), "Unlit");
    Color c = m->color();
    // 0x33 is 51, and 51 / 255 = 0.2; the alpha byte 0xCC is 204, or 0.8.
    EXPECT_NEAR(c.r, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 0xCC / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Emission"), 0.5f);
    // The file gives two numbers; they fill x and y, and the rest stays 0.
    EXPECT_EQ(m->GetVector("_Center"), Vector4(0.25f, 0.75f, 0, 0));
    EXPECT_TRUE(m->transparent());
    // The file names no queue: this one follows from 'transparent: true'.
    EXPECT_EQ(m->renderQueue(), Material::TransparentQueue);
    EXPECT_EQ(m->blend(), BlendMode::Additive);
    EXPECT_EQ(m->cull(), CullMode::Off);
    EXPECT_FALSE(m->zWrite());
    EXPECT_EQ(Material::Find("Glass"), m) << "shared by name";
}

TEST_F(Materials, BadFieldsWarnAndKeepDefaults) {
    // One bad field per line, so the line number in each warning can be checked. Reading goes on
    // after a bad field, or the later warnings would be missing.
    Write("Odd", "shader: Shiny\nblend: sideways\ncolour: red\n_BaseMap: missing.png\n");
    LogCapture log;
    auto m = Material::Find("Odd");
    EXPECT_EQ(m->shader(), "Lit");
    EXPECT_TRUE(log.Contains("Odd.yaml:1: key 'shader'")) << log.Text();
    EXPECT_TRUE(log.Contains("Odd.yaml:2: key 'blend'"));
    EXPECT_TRUE(log.Contains("Odd.yaml:3: key 'colour'"));
    EXPECT_TRUE(log.Contains("missing.png"));
    EXPECT_EQ(m->blend(), BlendMode::Alpha);
}

TEST_F(Materials, UnknownNameThrowsWithTheName) {
    // The two lookups differ on an unknown name: TryFind returns null and Find throws.
    EXPECT_EQ(Material::TryFind("Nope"), nullptr);
    try {
        Material::Find("Nope");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'Nope'"), std::string::npos);
    }
}

TEST_F(Materials, SharedChangesReachEveryRendererButInstancesAndBlocksStayLocal) {
    auto shared = std::make_shared<Material>("Lit", "Platforms");
    shared->SetColor({1, 0, 0, 1});
    Material::Register("Platforms", shared);
    World world;
    auto mesh = Primitives::Box();
    auto& a = AddMeshRenderer(world.CreateObject("A"), mesh, Material::Find("Platforms"));
    auto& b = AddMeshRenderer(world.CreateObject("B"), mesh, Material::Find("Platforms"));
    auto& c = AddMeshRenderer(world.CreateObject("C"), mesh, Material::Find("Platforms"));

    // A scheme recolours the shared material: every user follows.
    shared->SetColor({0, 1, 0, 1});
    EXPECT_EQ(a.sharedMaterial()->color(), Color(0, 1, 0, 1));

    // b's own copy changes b alone, and no longer follows the shared one.
    b.material().SetColor({0, 0, 1, 1});
    EXPECT_NE(b.sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color(0, 1, 0, 1));
    shared->SetColor({1, 1, 0, 1});
    EXPECT_EQ(b.sharedMaterial()->color(), Color(0, 0, 1, 1));

    // c's block overrides what is drawn without copying anything.
    MaterialPropertyBlock block;
    block.SetColor("_FinalColor", {1, 1, 1, 0.5f});
    c.SetPropertyBlock(block);
    EXPECT_EQ(c.sharedMaterial(), shared);
    EXPECT_EQ(c.InstanceFinalColor(*shared), Vector4(1, 1, 1, 0.5f));
    EXPECT_EQ(c.InstanceBaseColor(*shared), shared->baseColor()) << "colours the block leaves alone come from the material";
    EXPECT_FALSE(c.blockHasExtras()) << "colour-only blocks still batch";
    // _Emission isn't one of the two instance colours, so with it the block counts as having
    // extras.
    block.SetFloat("_Emission", 1);
    c.SetPropertyBlock(block);
    EXPECT_TRUE(c.blockHasExtras());
    MaterialPropertyBlock back;
    c.GetPropertyBlock(back);
    EXPECT_FLOAT_EQ(back.GetFloat("_Emission"), 1.0f);
}

TEST(ShaderGlobals, FogValuesAreReadBackByName) {
    Shader::SetGlobalVector("fogDistances", {1, 2, 3, 4});
    Shader::SetGlobalColor("startColor", {0.5f, 0.5f, 0.5f, 1});
    Shader::SetGlobalFloat("_HoleRadius", 1);
    EXPECT_EQ(Shader::GetGlobalVector("fogDistances"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(Shader::GetGlobalColor("startColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_HoleRadius"), 1.0f);
    // A name that was never set reads as zero instead of failing.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("neverSet"), 0.0f);
    EXPECT_TRUE(Shader::Exists("Hidden/Custom/ScreenHole"));
    Shader::ClearGlobals();
    EXPECT_EQ(Shader::GetGlobalVector("fogDistances"), Vector4(0.0f));
}

TEST(ShippedMaterials, EveryFileLoadsWithoutWarnings) {
    // Materials registered by earlier tests would be found by name without their files being read,
    // and their warnings would be missed.
    Material::ClearRegistry();
    Material::SetSearchRoots({LEAPLINE_TEST_ASSETS_DIR});
    LogCapture log;
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(LEAPLINE_TEST_ASSETS_DIR) + "/Materials")) {
        if (e.path().extension() != ".yaml") continue;
        EXPECT_NE(Material::TryFind(e.path().stem().string()), nullptr);
        ++n;
    }
    // Without this, a folder with no .yaml files would pass with nothing loaded.
    EXPECT_GT(n, 0);
    EXPECT_EQ(log.Count(), 0) << log.Text();
    // The shared names the colour schemes recolour.
    for (const char* name : {"Background", "Background.trees", "BridgeFront", "Platforms", "Crack", "Background.Ground",
                             "Background.Tree.Trunk", "Background.Tree.Crown", "Background.Tree.Flare"})
        EXPECT_NE(Material::TryFind(name), nullptr) << name;
    // The registry and the roots are static, so they are emptied again for the tests that follow.
    Material::ClearRegistry();
    Material::SetSearchRoots({});
}

}  // namespace
}  // namespace engine
