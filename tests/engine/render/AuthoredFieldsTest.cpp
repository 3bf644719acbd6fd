/*
 * Builds a small object tree from template text and checks that the values written there arrive in
 * the components' fields. The component classes and the material are registered first because the
 * text refers to them by name; the template is then parsed, instantiated and read back through the
 * root object and its named children.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/io/Template.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;

// Render components read their authored fields from templates.
TEST(AuthoredFields, TemplatesSetMeshesMaterialsLightsCamerasAndParticles) {
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    Material::Register("Test.Red", std::make_shared<Material>("Lit", "Test.Red"));
    World world;
    auto t = Template::FromText(R"(
name: prop
components:
  - class: MeshFilter
    mesh: Cube
  - class: MeshRenderer
    material: Test.Red
    shadowCastingMode: Off
children:
  - name: lamp
    components:
      - class: Light
        type: Point
        color: "#FF3020"
        intensity: 2.5
        range: 6
  - name: eye
    components:
      - class: Camera
        fieldOfView: 42
        backgroundColor: "#8FD3FF"
  - name: sparks
    components:
      - class: ParticleSystem
        main: {duration: 1, looping: false, startLifetime: 0.2, startLifetimeMax: 0.6, startSpeed: 4, startColor: "#FFD040"}
        emission: {rateOverTime: 0, bursts: [{time: 0, count: 30}]}
        shape: {type: Sphere, radius: 0.3}
        sizeOverLifetime: {enabled: true, start: 1, end: 0}
)",
                                "prop", "prop.yaml");
    GameObject& go = t.Instantiate();
    EXPECT_NE(go.GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    auto* r = go.GetComponent<MeshRenderer>();
    // ASSERT, since the next line dereferences the material and a name that wasn't resolved would
    // crash the test.
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->name(), "Test.Red");
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
    auto* light = go.transform().Find("lamp")->gameObject().GetComponent<Light>();
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    // The red byte of #FF3020 is 255, which reads as 255 / 255 = 1.0.
    EXPECT_NEAR(light->color.r, 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(go.transform().Find("eye")->gameObject().GetComponent<Camera>()->fieldOfView, 42.0f);
    auto* ps = go.transform().Find("sparks")->gameObject().GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->main.looping);
    // Two keys of the text land in one range: startLifetime 0.2 is its min and startLifetimeMax
    // 0.6 its max. startSpeed has no such second key, and its 4 is read back as the min.
    EXPECT_FLOAT_EQ(ps->main.startLifetime.min, 0.2f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 0.6f);
    EXPECT_FLOAT_EQ(ps->main.startSpeed.min, 4.0f);
    // The next line indexes the list, so the test has to stop here if no burst was read.
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 30);
    EXPECT_EQ(ps->shape.type, ParticleShape::Sphere);
    EXPECT_TRUE(ps->sizeOverLifetime.enabled);
}
