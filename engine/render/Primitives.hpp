#pragma once
// Procedural low-poly shapes, centred on the origin (y up; discs face z). Each comes
// as Add* (into a builder, under its current transform and colour) and as a ready mesh.
#include <memory>
#include <vector>

#include "engine/render/MeshBuilder.hpp"

namespace engine {

class Primitives {
public:
    static void AddBox(MeshBuilder& b, const Vector3& size);
    // A box with its edges rounded by `radius`, `segments` facets per rounded edge.
    static void AddRoundedBox(MeshBuilder& b, const Vector3& size, float radius, int segments = 2);
    // Axis y; `segments` sides.
    static void AddCylinder(MeshBuilder& b, float radius, float height, int segments = 12);
    // Base at -height/2, tip at +height/2.
    static void AddCone(MeshBuilder& b, float radius, float height, int segments = 12);
    static void AddSphere(MeshBuilder& b, float radius, int segments = 12, int rings = 8);
    // `height` is the whole length, caps included.
    static void AddCapsule(MeshBuilder& b, float radius, float height, int segments = 10);
    // Ring in the xz plane.
    static void AddTorus(MeshBuilder& b, float radius, float tube, int segments = 16, int sides = 8);
    // A wedge filling `size`, its slope rising towards +z.
    static void AddRamp(MeshBuilder& b, const Vector3& size);
    // A saw blade in the xy plane: `teeth` hooked teeth `toothDepth` deep.
    static void AddToothedDisc(MeshBuilder& b, float radius, float thickness, int teeth, float toothDepth);
    // A simple polygon in the xy plane (either winding) pushed `depth` along z.
    static void AddExtrusion(MeshBuilder& b, const std::vector<Vector2>& outline, float depth);
    // Revolves a profile of (radius, y) points, bottom to top, about y.
    static void AddLathe(MeshBuilder& b, const std::vector<Vector2>& profile, int segments);
    // A flat quad in the xz plane facing +y.
    static void AddPlane(MeshBuilder& b, const Vector2& size);

    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 2);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 10);
    static std::shared_ptr<Mesh> Torus(float radius = 1.0f, float tube = 0.25f, int segments = 16, int sides = 8);
    static std::shared_ptr<Mesh> Ramp(const Vector3& size = Vector3(1.0f));
    static std::shared_ptr<Mesh> ToothedDisc(float radius = 1.0f, float thickness = 0.1f, int teeth = 12,
                                             float toothDepth = 0.2f);
    static std::shared_ptr<Mesh> Extrusion(const std::vector<Vector2>& outline, float depth);
    static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(1.0f));
    // A unit quad in the xy plane facing -z (towards a camera looking down +z).
    static std::shared_ptr<Mesh> Quad();

    // Ear-clipping triangulation of a simple polygon; returns index triples.
    static std::vector<uint32_t> Triangulate(const std::vector<Vector2>& polygon);
};

}  // namespace engine
