/*
 * Turns faces into vertices and indices of a mesh under construction, applying the current
 * transform and colour as each is added. BeginSubMesh marks where a part starts, and its index
 * count is filled in when the next part begins or Build runs. Build hands the mesh over and starts
 * an empty one, but the colour and transform carry over.
 */
#include "engine/render/MeshBuilder.hpp"

namespace engine {

void MeshBuilder::BeginSubMesh(std::string material) {
    auto& subs = mesh_->subMeshes();
    uint32_t at = static_cast<uint32_t>(mesh_->indices().size());
    // Faces added before the first part need one of their own: with 36 indices present, {0, 36} is
    // stored, and the new part then starts at 36.
    if (subs.empty() && at > 0) subs.push_back({0, at, {}});
    if (!subs.empty()) {
        SubMesh& last = subs.back();
        last.indexCount = at - last.indexStart;
        // The last part got no faces, so it is renamed; two calls in a row leave no empty part
        // behind.
        if (last.indexCount == 0) {
            last.material = std::move(material);
            return;
        }
    }
    subs.push_back({at, 0, std::move(material)});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Vector2 ua, Vector2 ub,
                           Vector2 uc) {
    Vector3 n = glm::cross(b - a, c - a);
    // Tested before the transform, in the space `outward` is given in. A zero `outward` makes the
    // dot product 0, so the given winding stays.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    Vector3 wa = Vector3(transform_ * Vector4(a, 1.0f));
    Vector3 wb = Vector3(transform_ * Vector4(b, 1.0f));
    Vector3 wc = Vector3(transform_ * Vector4(c, 1.0f));
    // Taken from the transformed corners, so uneven scaling and mirroring are already in the
    // normal.
    Vector3 wn = glm::cross(wb - wa, wc - wa);
    float len = glm::length(wn);
    if (len < 1e-12f) return;  // degenerate (a pole of a lathe, a zero-size part)
    wn /= len;
    auto& v = mesh_->vertices();
    auto& idx = mesh_->indices();
    uint32_t base = static_cast<uint32_t>(v.size());
    v.push_back({wa, wn, color_, ua});
    v.push_back({wb, wn, color_, ub});
    v.push_back({wc, wn, color_, uc});
    idx.push_back(base);
    idx.push_back(base + 1);
    idx.push_back(base + 2);
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& outward) {
    Vector3 hint = outward;
    // Without a hint the quad's own first half serves as one, so the winding given by the caller
    // is kept.
    if (glm::dot(hint, hint) == 0.0f) hint = glm::cross(b - a, c - a);
    Vector3 wa = Vector3(transform_ * Vector4(a, 1.0f)), wb = Vector3(transform_ * Vector4(b, 1.0f));
    Vector3 wc = Vector3(transform_ * Vector4(c, 1.0f)), wd = Vector3(transform_ * Vector4(d, 1.0f));
    // One normal for the four corners (from the diagonals, fine for near-planar quads);
    // four shared vertices instead of six halve the vertex work of boxy meshes.
    Vector3 n = glm::cross(wc - wa, wd - wb);
    float len = glm::length(n);
    // Checks both halves as well as the diagonals. If one half has collapsed, Triangle drops that
    // half and keeps the other.
    bool degenerate = len < 1e-12f || glm::length(glm::cross(wb - wa, wc - wa)) < 1e-12f ||
                      glm::length(glm::cross(wc - wa, wd - wa)) < 1e-12f;
    if (degenerate) {
        Triangle(a, b, c, hint, {0, 0}, {1, 0}, {1, 1});
        Triangle(a, c, d, hint, {0, 0}, {1, 1}, {0, 1});
        return;
    }
    n /= len;
    // Decided on untransformed corners to match the hint; the normal and the index order must flip
    // together.
    bool flip = glm::dot(glm::cross(b - a, c - a), hint) < 0.0f;
    if (flip) n = -n;
    auto& v = mesh_->vertices();
    auto& idx = mesh_->indices();
    uint32_t base = static_cast<uint32_t>(v.size());
    v.push_back({wa, n, color_, {0, 0}});
    v.push_back({wb, n, color_, {1, 0}});
    v.push_back({wc, n, color_, {1, 1}});
    v.push_back({wd, n, color_, {0, 1}});
    if (!flip)
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void MeshBuilder::Append(const Mesh& mesh, const Matrix4& m, const Color& tint) {
    Matrix4 saved = transform_;
    Color savedColor = color_;
    // Triangle reads these members, so they are borrowed and put back at the end. `m` replaces the
    // builder's transform and is not combined with it. The source's sub-meshes are ignored: its
    // faces join the part now open.
    transform_ = m;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex& a = v[idx[i]];
        const MeshVertex& b = v[idx[i + 1]];
        const MeshVertex& c = v[idx[i + 2]];
        // The first corner's colour, times the tint, is used for the whole face.
        color_ = Color(a.color.r * tint.r, a.color.g * tint.g, a.color.b * tint.b, a.color.a * tint.a);
        // Keep the source winding: a mirrored transform flips it, which the face normal
        // then follows.
        Triangle(a.position, b.position, c.position, Vector3(0.0f), a.uv, b.uv, c.uv);
    }
    transform_ = saved;
    color_ = savedColor;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto& subs = mesh_->subMeshes();
    if (!subs.empty()) {
        subs.back().indexCount = static_cast<uint32_t>(mesh_->indices().size()) - subs.back().indexStart;
        // A single unnamed part says the same as no parts, which Mesh::subMesh treats as the whole
        // index range.
        if (subs.size() == 1 && subs[0].material.empty()) subs.clear();
    }
    mesh_->SetName(std::move(name));
    // Built meshes live for the run: room the vectors doubled into while growing would
    // stay with them (at worst as much again as the data).
    mesh_->vertices().shrink_to_fit();
    mesh_->indices().shrink_to_fit();
    mesh_->Changed();
    auto out = mesh_;
    // A fresh mesh keeps later faces out of the one just returned.
    mesh_ = std::make_shared<Mesh>();
    return out;
}

}  // namespace engine
