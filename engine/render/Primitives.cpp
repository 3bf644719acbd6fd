/*
 * Builds procedural meshes from flat faces. The Add functions append to a caller's MeshBuilder, so
 * several shapes can go into one mesh, and the functions without Add wrap them through Make to
 * return a finished mesh. Cylinder, cone, sphere and capsule are just profiles handed to AddLathe,
 * and AddExtrusion relies on Triangulate for its end faces. Each face is passed with a direction
 * pointing out of the solid, which need not have unit length. Lathed shapes and the torus turn
 * around the y axis, while toothed discs and extrusions have their thickness along z.
 */
#include "engine/render/Primitives.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Tau = 2.0f * math::Pi;

// Runs add on a fresh builder and names the finished mesh, which spares each shape function below
// the same three steps.
template <typename F>
std::shared_ptr<Mesh> Make(const char* name, F&& add) {
    MeshBuilder b;
    add(b);
    return b.Build(name);
}

// Shoelace sum over the edges, with j trailing i by one and starting at the last point to close
// the loop. Counter-clockwise outlines come out positive: the unit square (0,0), (1,0), (1,1),
// (0,1) gives 1, and the reverse order gives -1. An empty outline gives 0, as the loop never runs.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

}  // namespace

void Primitives::AddBox(MeshBuilder& b, const Vector3& size) {
    Vector3 h = size * 0.5f;
    Vector3 c[8];
    // The bits of the index choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is therefore (+x, -y, +z), and the +x face uses the odd corners.
    for (int i = 0; i < 8; ++i) c[i] = Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    b.Quad(c[1], c[3], c[7], c[5], {1, 0, 0});
    b.Quad(c[0], c[4], c[6], c[2], {-1, 0, 0});
    b.Quad(c[2], c[6], c[7], c[3], {0, 1, 0});
    b.Quad(c[0], c[1], c[5], c[4], {0, -1, 0});
    b.Quad(c[4], c[5], c[7], c[6], {0, 0, 1});
    b.Quad(c[0], c[2], c[3], c[1], {0, 0, -1});
}

// Lays a grid over the six faces of the full box and pulls each grid point onto the rounded
// surface. Faces compute their shared borders from the same band values, so they meet along the
// edges.
void Primitives::AddRoundedBox(MeshBuilder& b, const Vector3& size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // Half the shortest side is the limit: size (4, 2, 1) caps the radius at 0.5. Beyond that the
    // inner box would turn inside out.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    if (radius <= 0.0f) {
        AddBox(b, size);
        return;
    }
    Vector3 inner = h - Vector3(radius);
    // Grid coordinates along one axis of a face: the rounded band, the flat middle,
    // the band on the far side. A point of the cube is then pulled onto the rounded
    // surface around the inner box.
    auto axisValues = [&](float hi) {
        std::vector<float> vals;
        // The sine packs the lines closer towards the outer edge. For a side of 2, radius 0.5 and
        // 2 segments, hi is 0.5 and the values are -1, -0.854, -0.5, 0.5, 0.854, 1.
        for (int k = segments; k >= 1; --k) vals.push_back(-hi - radius * std::sin(0.5f * math::Pi * float(k) / float(segments)));
        vals.push_back(-hi);
        vals.push_back(hi);
        for (int k = 1; k <= segments; ++k) vals.push_back(hi + radius * std::sin(0.5f * math::Pi * float(k) / float(segments)));
        return vals;
    };
    auto round = [&](Vector3 p) {
        // The nearest point of the inner box is the centre of the rounding, and p is set at
        // exactly radius from it. Over the flat middle the offset already is radius long and
        // square to the face, so p does not move; near an edge or corner it bends onto the
        // cylinder or sphere there.
        Vector3 q = glm::clamp(p, -inner, inner);
        Vector3 d = p - q;
        float l = glm::length(d);
        return l > 1e-6f ? q + d / l * radius : p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for axis 1 these are 2 and 0.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::vector<float> us = axisValues(inner[u]), vs = axisValues(inner[v]);
        for (float sign : {1.0f, -1.0f}) {
            Vector3 normal(0.0f);
            normal[axis] = sign;
            for (size_t i = 0; i + 1 < us.size(); ++i)
                for (size_t j = 0; j + 1 < vs.size(); ++j) {
                    auto P = [&](size_t a, size_t c) {
                        Vector3 p;
                        p[axis] = sign * h[axis];
                        p[u] = us[a];
                        p[v] = vs[c];
                        return round(p);
                    };
                    Vector3 p0 = P(i, j), p1 = P(i + 1, j), p2 = P(i + 1, j + 1), p3 = P(i, j + 1);
                    Vector3 mid = (p0 + p2) * 0.5f;
                    // The direction away from the inner box follows the rounding, where the face's
                    // own normal would be the same for the whole face. The normal steps in only
                    // when the offset is too small to give a direction.
                    Vector3 out = mid - glm::clamp(mid, -inner, inner);
                    if (glm::dot(out, out) < 1e-10f) out = normal;
                    b.Quad(p0, p1, p2, p3, out);
                }
        }
    }
}

// Turns a profile of (distance from the y axis, height) points around y, one band of faces per
// pair of neighbouring points. The profile has to run from bottom to top for the faces to point
// outwards, and a closed solid needs both ends on the axis.
void Primitives::AddLathe(MeshBuilder& b, const std::vector<Vector2>& profile, int segments) {
    segments = std::max(segments, 3);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vector2 p0 = profile[i], p1 = profile[i + 1];
        Vector2 t = p1 - p0;
        // The segment turned by a right angle. A wall going up, t = (0, 1), gives (1, 0), away
        // from the axis; a bottom cap going outwards, t = (1, 0), gives (0, -1), straight down.
        Vector2 n2(t.y, -t.x);  // outward for a profile listed bottom to top
        for (int s = 0; s < segments; ++s) {
            float a0 = Tau * float(s) / float(segments), a1 = Tau * float(s + 1) / float(segments);
            // The direction is taken at the middle of the slice, so it suits the whole flat face.
            float am = 0.5f * (a0 + a1);
            Vector3 hint(n2.x * std::cos(am), n2.y, n2.x * std::sin(am));
            auto P = [](Vector2 p, float a) { return Vector3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
            Vector3 q0 = P(p0, a0), q1 = P(p0, a1), q2 = P(p1, a1), q3 = P(p1, a0);
            // At a point on the axis two corners of the quad fall together, so a triangle is made
            // instead.
            if (p0.x <= 1e-6f)
                b.Triangle(q0, q2, q3, hint);
            else if (p1.x <= 1e-6f)
                b.Triangle(q0, q1, q2, hint);
            else
                b.Quad(q0, q1, q2, q3, hint);
        }
    }
}

void Primitives::AddCylinder(MeshBuilder& b, float radius, float height, int segments) {
    float h = height * 0.5f;
    // The first and last segments run along the caps, so the lathe closes both ends.
    AddLathe(b, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
}

void Primitives::AddCone(MeshBuilder& b, float radius, float height, int segments) {
    float h = height * 0.5f;
    // Starts with the base disc, then climbs to the tip on the axis; the cone's middle height is
    // at y = 0.
    AddLathe(b, {{0, -h}, {radius, -h}, {0, h}}, segments);
}

void Primitives::AddSphere(MeshBuilder& b, float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Goes from the south pole at -90 degrees to the north pole at +90. With 4 rings the
        // points are at -90, -45, 0, 45 and 90.
        float a = -0.5f * math::Pi + math::Pi * float(i) / float(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The float cosine of a quarter turn is not exactly 0, and the leftover grows with the radius.
    // Setting it to 0 lets the lathe recognise the poles and close them with triangles.
    profile.front().x = 0;
    profile.back().x = 0;
    AddLathe(b, profile, segments);
}

void Primitives::AddCapsule(MeshBuilder& b, float radius, float height, int segments) {
    // The height includes both caps: radius 0.5 and height 2 leave half = 0.5, so the shape spans
    // -1 to 1. A height below twice the radius gives a plain sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    int capRings = std::max(segments / 4, 2);
    std::vector<Vector2> profile;
    for (int i = 0; i <= capRings; ++i) {
        float a = -0.5f * math::Pi + 0.5f * math::Pi * float(i) / float(capRings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    // The lower cap ends at (radius, -half) and this one begins at (radius, half), so the segment
    // between them becomes the straight wall.
    for (int i = 0; i <= capRings; ++i) {
        float a = 0.5f * math::Pi * float(i) / float(capRings);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    AddLathe(b, profile, segments);
}

void Primitives::AddTorus(MeshBuilder& b, float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // s steps around the ring and t around the tube. The last step reaches a full turn, which
    // lands on the first position again up to rounding.
    auto P = [&](int s, int t) {
        float a = Tau * float(s) / float(segments), c = Tau * float(t) / float(sides);
        float r = radius + tube * std::cos(c);
        return Vector3(r * std::cos(a), tube * std::sin(c), r * std::sin(a));
    };
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < sides; ++t) {
            float am = Tau * (float(s) + 0.5f) / float(segments);
            Vector3 ring(radius * std::cos(am), 0, radius * std::sin(am));
            Vector3 q0 = P(s, t), q1 = P(s + 1, t), q2 = P(s + 1, t + 1), q3 = P(s, t + 1);
            // Outwards means away from the tube's centre line, so the direction is the middle of
            // the face minus the ring point at the middle of the slice. On the inner side of the
            // hole it points towards the y axis.
            b.Quad(q0, q1, q2, q3, (q0 + q2) * 0.5f - ring);
        }
}

// A wedge that rises from the front bottom edge at -z to the full height at +z.
void Primitives::AddRamp(MeshBuilder& b, const Vector3& size) {
    Vector3 h = size * 0.5f;
    Vector3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);  // front bottom edge
    Vector3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);    // back bottom edge
    Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // back top edge
    b.Quad(fl, fr, br, bl, {0, -1, 0});
    b.Quad(bl, br, tr, tl, {0, 0, 1});
    // Square to the slope, whose direction is (0, size.y, size.z): for size (1, 1, 2) that is (0,
    // 1, 2) against (0, 2, -1), with a dot product of 0.
    b.Quad(fl, tl, tr, fr, {0, size.z, -size.y});
    b.Triangle(fl, bl, tl, {-1, 0, 0});
    b.Triangle(fr, tr, br, {1, 0, 0});
}

void Primitives::AddToothedDisc(MeshBuilder& b, float radius, float thickness, int teeth, float toothDepth) {
    teeth = std::max(teeth, 3);
    std::vector<Vector2> outline;
    // However deep the teeth, a tenth of the radius remains, so the outline cannot collapse onto
    // the centre or cross it.
    float inner = std::max(radius - toothDepth, radius * 0.1f);
    for (int k = 0; k < teeth; ++k) {
        float a = Tau * float(k) / float(teeth), step = Tau / float(teeth);
        // A hooked tooth: the tip leans forward, the back slopes down to the gullet.
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
        // Each tooth has its tip at the start of its step and a gullet from 15 to 55 percent of
        // it. With 10 teeth a step is 36 degrees, so the points are at 0, 5.4 and 19.8 before the
        // next tip at 36.
        outline.push_back({inner * std::cos(a + 0.15f * step), inner * std::sin(a + 0.15f * step)});
        outline.push_back({inner * std::cos(a + 0.55f * step), inner * std::sin(a + 0.55f * step)});
    }
    // Star-shaped around the centre, so a fan from the centre fills each face.
    float hz = thickness * 0.5f;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        for (float s : {1.0f, -1.0f})
            b.Triangle({0, 0, s * hz}, {p.x, p.y, s * hz}, {q.x, q.y, s * hz}, {0, 0, s});
        Vector2 mid = (p + q) * 0.5f;
        Vector2 e = q - p;
        Vector2 n(e.y, -e.x);
        // The centre lies inside the outline, so a side normal that points towards it is turned
        // round.
        if (glm::dot(n, mid) < 0) n = -n;
        b.Quad({p.x, p.y, -hz}, {q.x, q.y, -hz}, {q.x, q.y, hz}, {p.x, p.y, hz}, {n.x, n.y, 0});
    }
}

// Ear clipping: cuts off one convex corner at a time whose triangle holds no other remaining
// point, until three corners are left. The result has three indices into polygon per triangle, in
// the outline's own winding. A simple outline of 5 points without collinear corners gives 3
// triangles, and fewer than 3 points give none.
std::vector<uint32_t> Primitives::Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> out;
    size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    bool ccw = SignedArea(polygon) > 0;
    // Twice the triangle's area, with the sign turned for clockwise outlines, so positive means a
    // convex corner for either winding.
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
        Vector2 ab = polygon[b] - polygon[a], ac = polygon[c] - polygon[a];
        float z = ab.x * ac.y - ab.y * ac.x;
        return ccw ? z : -z;
    };
    auto inside = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t p) {
        // Points on an edge count as inside, so an ear is also refused when another corner merely
        // touches it.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // This also passes over corners on a straight line, whose area is 0.
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool ear = true;
            for (uint32_t p : idx)
                if (p != a && p != b && p != c && inside(a, b, c, p)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            // Erasing keeps the order of the rest, so neighbours in idx remain neighbours along
            // the shrunken outline. The scan then starts again, because the cut may have made new
            // ears.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: keep what was clipped
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

void Primitives::AddExtrusion(MeshBuilder& b, const std::vector<Vector2>& outline, float depth) {
    if (outline.size() < 3) return;
    float hz = depth * 0.5f;
    std::vector<uint32_t> tris = Triangulate(outline);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 p = outline[tris[i]], q = outline[tris[i + 1]], r = outline[tris[i + 2]];
        // The same triangle serves both ends, with only z and the facing direction changed.
        for (float s : {1.0f, -1.0f}) b.Triangle({p.x, p.y, s * hz}, {q.x, q.y, s * hz}, {r.x, r.y, s * hz}, {0, 0, s});
    }
    bool ccw = SignedArea(outline) > 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        Vector2 e = q - p;
        // For a counter-clockwise outline the outside is to the right of each edge: the bottom
        // edge (1, 0) gives (0, -1). Clockwise outlines take the left side.
        Vector2 n = ccw ? Vector2(e.y, -e.x) : Vector2(-e.y, e.x);
        b.Quad({p.x, p.y, -hz}, {q.x, q.y, -hz}, {q.x, q.y, hz}, {p.x, p.y, hz}, {n.x, n.y, 0});
    }
}

// Lies flat in the xz plane at y = 0 and faces up.
void Primitives::AddPlane(MeshBuilder& b, const Vector2& size) {
    Vector2 h = size * 0.5f;
    b.Quad({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}, {0, 1, 0});
}

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size) {
    return Make("Box", [&](MeshBuilder& b) { AddBox(b, size); });
}
std::shared_ptr<Mesh> Primitives::RoundedBox(const Vector3& size, float radius, int segments) {
    return Make("RoundedBox", [&](MeshBuilder& b) { AddRoundedBox(b, size, radius, segments); });
}
std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    return Make("Cylinder", [&](MeshBuilder& b) { AddCylinder(b, radius, height, segments); });
}
std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    return Make("Cone", [&](MeshBuilder& b) { AddCone(b, radius, height, segments); });
}
std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    return Make("Sphere", [&](MeshBuilder& b) { AddSphere(b, radius, segments, rings); });
}
std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments) {
    return Make("Capsule", [&](MeshBuilder& b) { AddCapsule(b, radius, height, segments); });
}
std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides) {
    return Make("Torus", [&](MeshBuilder& b) { AddTorus(b, radius, tube, segments, sides); });
}
std::shared_ptr<Mesh> Primitives::Ramp(const Vector3& size) {
    return Make("Ramp", [&](MeshBuilder& b) { AddRamp(b, size); });
}
std::shared_ptr<Mesh> Primitives::ToothedDisc(float radius, float thickness, int teeth, float toothDepth) {
    return Make("ToothedDisc", [&](MeshBuilder& b) { AddToothedDisc(b, radius, thickness, teeth, toothDepth); });
}
std::shared_ptr<Mesh> Primitives::Extrusion(const std::vector<Vector2>& outline, float depth) {
    return Make("Extrusion", [&](MeshBuilder& b) { AddExtrusion(b, outline, depth); });
}
std::shared_ptr<Mesh> Primitives::Plane(const Vector2& size) {
    return Make("Plane", [&](MeshBuilder& b) { AddPlane(b, size); });
}
// A unit square standing in the xy plane and facing -z, unlike Plane.
std::shared_ptr<Mesh> Primitives::Quad() {
    return Make("Quad", [&](MeshBuilder& b) {
        b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    });
}

}  // namespace engine
