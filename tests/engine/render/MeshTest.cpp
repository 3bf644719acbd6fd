// Procedural shapes and model files: what the flat-shaded look and node sizes rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/Primitives.hpp"

namespace engine {
namespace {

// One row per primitive. The name only labels failures, and size is the full extent that the
// bounds are compared with, not a half extent or radius.
struct ShapeCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
    bool convex;  // every face looks away from the centre
};

// Builds new meshes on each call. The expected sizes follow from the arguments: the torus has ring
// radius 1 and tube radius 0.25, so it is 2 * (1 + 0.25) = 2.5 wide and 2 * 0.25 = 0.5 high. The
// capsule's 2 is its whole height, caps included.
std::vector<ShapeCase> Shapes() {
    return {
        {"box", Primitives::Box({2, 1, 3}), {2, 1, 3}, true},
        {"roundedBox", Primitives::RoundedBox({2, 1, 3}, 0.3f, 2), {2, 1, 3}, true},
        {"cylinder", Primitives::Cylinder(0.5f, 2, 12), {1, 2, 1}, true},
        {"cone", Primitives::Cone(0.5f, 1, 8), {1, 1, 1}, true},
        {"sphere", Primitives::Sphere(0.5f, 12, 8), {1, 1, 1}, true},
        {"capsule", Primitives::Capsule(0.5f, 2, 12), {1, 2, 1}, true},
        {"ramp", Primitives::Ramp({2, 1, 4}), {2, 1, 4}, true},
        {"torus", Primitives::Torus(1, 0.25f, 16, 8), {2.5f, 0.5f, 2.5f}, false},
        {"saw", Primitives::ToothedDisc(1, 0.1f, 12, 0.2f), {2, 2, 0.1f}, false},
    };
}

TEST(Primitives, SizesNormalsAndOutwardFaces) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        // An empty mesh would make the triangle loop below pass without checking anything, so the
        // test stops here instead.
        ASSERT_GT(m.triangleCount(), 0u);
        // The loop reads indices i + 1 and i + 2, which only stays in range when the list is made
        // of whole triples.
        ASSERT_EQ(m.indices().size() % 3, 0u);
        Vector3 size = m.bounds().size();
        // Lathes with few segments do not reach the full radius along every axis.
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_LE(size.x, c.size.x + 1e-3f);
        // Up to a tenth of the width may be lost to coarse segments: a shape listed as 1 wide may
        // measure from 0.9 to 1.001.
        EXPECT_GE(size.x, c.size.x * 0.9f);
        EXPECT_NEAR(m.bounds().center.y, 0.0f, 1e-3f);
        for (size_t i = 0; i < m.indices().size(); i += 3) {
            const MeshVertex& a = m.vertices()[m.indices()[i]];
            const MeshVertex& b = m.vertices()[m.indices()[i + 1]];
            const MeshVertex& d = m.vertices()[m.indices()[i + 2]];
            // Flat shading: the three corners share the face normal, wound to match it.
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
            EXPECT_EQ(a.normal, b.normal);
            // The cross product points to the side from which the corners run counter-clockwise:
            // corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Its length is twice the area, so the
            // strict comparison below also rejects triangles without area.
            Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
            EXPECT_GT(glm::dot(face, a.normal), 0.0f);
            if (c.convex) {
                Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
                // For a convex shape the way from the centre to a face runs along that face's
                // normal. The torus and the saw have faces that look back towards the centre, so
                // they skip this check.
                EXPECT_GT(glm::dot(a.normal, centroid - m.bounds().center), -1e-4f) << "face " << i / 3;
            }
        }
    }
}

// Replaces the centre check for the torus: each normal is compared with the direction from the
// middle of the tube. On the inner side that direction points at the axis: a corner at (0.75, 0,
// 0) has its ring point at (1, 0, 0), so the offset is (-0.25, 0, 0).
TEST(Primitives, TorusFacesLookAwayFromTheTube) {
    auto m = Primitives::Torus(1, 0.25f, 16, 8);
    for (size_t i = 0; i < m->indices().size(); i += 3) {
        const MeshVertex& a = m->vertices()[m->indices()[i]];
        // Normalizing gives a point at distance 1 from the axis, which lies on the tube's centre
        // line only because the torus above has ring radius 1. Another radius would need scaling
        // here.
        Vector3 ring = math::Normalize(Vector3(a.position.x, 0, a.position.z));
        EXPECT_GT(glm::dot(a.normal, a.position - ring), -1e-3f);
    }
}

TEST(Primitives, ConcaveOutlineTriangulatesToItsArea) {
    // An L: area 3 of 4 unit squares, in both windings.
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true}) {
        auto poly = l;
        if (reversed) std::reverse(poly.begin(), poly.end());
        auto tris = Primitives::Triangulate(poly);
        // A simple polygon with n corners splits into n - 2 triangles, so six corners give 4
        // triangles and 12 indices.
        ASSERT_EQ(tris.size(), 12u);
        float area = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            Vector2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
            // Half the absolute cross product is the triangle's area whichever way it is wound.
            // Corners (0,0), (2,0), (2,1) give |2 * 1 - 0 * 2| / 2 = 1. Triangles that overlap or
            // cover the notch would push the sum past 3.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        EXPECT_NEAR(area, 3.0f, 1e-4f);
        auto m = Primitives::Extrusion(poly, 0.5f);
        // Two caps of 4 triangles each, plus two triangles for each of the six side walls, make
        // 20.
        EXPECT_EQ(m->triangleCount(), 4u * 2 + 6u * 2);
        EXPECT_NEAR(m->bounds().size().z, 0.5f, 1e-5f);
    }
}

// Gives each test an empty model folder and an empty registry. The registry and search roots are
// shared by the whole process, so they are reset on both sides of a test.
class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("leapline-models-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Models");
        // A model kept from an earlier test could otherwise answer for a file of the same name
        // written by this one.
        MeshLibrary::ClearRegistry();
        MeshLibrary::SetSearchRoots({dir_.string()});
    }
    void TearDown() override {
        MeshLibrary::ClearRegistry();
        MeshLibrary::SetSearchRoots({});
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a following Find reads it.
        std::ofstream(dir_ / "Models" / (name + ".yaml")) << text;
    }
    std::filesystem::path dir_;
};

// The expected bounds come from the parts: the first box spans y 0 to 2, the sphere tops out at
// 2.5 + 0.5 = 3, and the small box reaches x 3 + 0.1 = 3.1.
TEST_F(ModelFiles, PartsKeepTheirTransformColourAndMaterial) {
    Write("Post", R"(parts:
  - shape: box
    size: [1, 2, 1]
    position: [0, 1, 0]
    color: "#FF0000"
    material: Wood
  - shape: sphere
    radius: 0.5
    position: [0, 2.5, 0]
    material: Paint
  - shape: box
    size: [0.2, 0.2, 0.2]
    position: [3, 0.1, 0]
    material: Wood
)");
    auto m = MeshLibrary::Find("Post");
    EXPECT_NEAR(m->bounds().min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().y, 3.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().x, 3.1f, 1e-4f);
    ASSERT_EQ(m->subMeshCount(), 2u);
    EXPECT_EQ(m->subMesh(0).material, "Wood");
    EXPECT_EQ(m->subMesh(1).material, "Paint");
    // A box has 6 faces of 2 triangles, so 36 indices. The two Wood parts share one range although
    // the Paint sphere stands between them in the file.
    EXPECT_EQ(m->subMesh(0).indexCount, 2u * 36u);  // both boxes, grouped by material
    EXPECT_EQ(m->vertices()[m->indices()[0]].color, Color(1, 0, 0, 1));
    EXPECT_EQ(MeshLibrary::Find("Post"), m) << "loaded once and kept";
}

TEST_F(ModelFiles, BadFieldsWarnWithFileAndField) {
    Write("Broken", R"(parts:
  - shape: blob
  - shape: box
    size: [1, oops, 1]
  - shape: model
    name: Broken
  - shape: cylinder
)");
    // Must exist before Find, since the warnings are written while the model loads.
    LogCapture log;
    auto m = MeshLibrary::Find("Broken");
    EXPECT_TRUE(log.Contains("Broken.yaml:2: key 'parts[0].shape'")) << log.Text();
    EXPECT_TRUE(log.Contains("unknown shape 'blob'"));
    EXPECT_TRUE(log.Contains("Broken.yaml:4: key 'parts[1].size'")) << log.Text();
    EXPECT_TRUE(log.Contains("includes itself"));
    EXPECT_GT(m->triangleCount(), 0u) << "the good cylinder is kept";
}

TEST_F(ModelFiles, UnknownNamesThrowWithTheNameAndBuiltInsExist) {
    try {
        MeshLibrary::Find("NoSuchThing");
        // Reached only if Find returned instead of throwing.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchThing"), std::string::npos);
    }
    // SetUp emptied the registry and no file has been written yet, so these names can't come from
    // the model folder.
    for (const char* n : {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"})
        EXPECT_NE(MeshLibrary::TryFind(n), nullptr) << n;
    Write("A", "parts:\n  - shape: box\n");
    // "A" has not been asked for with Find, so Names has to list it from the folder.
    auto names = MeshLibrary::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "A"), names.end());
}

// Reads the real asset folder instead of the fixture's temporary one, so it has to reset the
// shared registry and roots itself at both ends.
TEST(ModelAssets, EveryShippedModelLoadsWithoutWarnings) {
    MeshLibrary::ClearRegistry();
    MeshLibrary::SetSearchRoots({LEAPLINE_TEST_ASSETS_DIR});
    LogCapture log;
    auto names = MeshLibrary::Names();
    EXPECT_EQ(log.Count(), 0) << log.Text();
    for (const auto& n : names) EXPECT_GT(MeshLibrary::Find(n)->triangleCount(), 0u) << n;
    MeshLibrary::ClearRegistry();
    MeshLibrary::SetSearchRoots({});
}

}  // namespace
}  // namespace engine
