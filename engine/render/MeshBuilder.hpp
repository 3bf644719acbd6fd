#pragma once
// Builds flat-shaded meshes face by face: every triangle gets its own three vertices
// and its face normal, which is what gives the low-poly look its crisp facets.
// Faces are wound so that the face normal (cross(b - a, c - a)) points outwards; the
// renderer treats that winding as the front.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace engine {

class MeshBuilder {
public:
    // Colour and transform applied to the faces that follow.
    void SetColor(const Color& c) { color_ = c; }
    void SetTransform(const Matrix4& m) { transform_ = m; }
    // Faces from here on form a new sub-mesh drawn with that material.
    void BeginSubMesh(std::string material);

    // A triangle; when `outward` is not zero, the winding is flipped if needed so the
    // face normal points along it.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward = Vector3(0.0f),
                  Vector2 ua = {0, 0}, Vector2 ub = {1, 0}, Vector2 uc = {1, 1});
    // a, b, c, d around the quad's edge.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const Vector3& outward = Vector3(0.0f));
    // Every face of `mesh`, carried through `m` and tinted.
    void Append(const Mesh& mesh, const Matrix4& m, const Color& tint = Color::White());

    size_t vertexCount() const { return mesh_->vertices().size(); }
    std::shared_ptr<Mesh> Build(std::string name);

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Color color_ = Color::White();
    Matrix4 transform_{1.0f};
};

}  // namespace engine
