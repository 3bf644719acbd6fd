#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderQuality.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/InsertionSort.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Png.hpp"
#include "engine/render/Camera.hpp"
#include "Gl.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "RenderRegistry.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "ShaderProgram.hpp"
#include "ShaderSources.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {
namespace {

static_assert(sizeof(MeshVertex) == 48, "MeshVertex is uploaded as 48-byte records");
static_assert(sizeof(Vertex2D) == 32, "Vertex2D is uploaded as 32-byte records");

constexpr int kMaxPointLights = 8;
// Draws and stream vertices a frame has room for from the start (a race frame
// collects some 230 draw items).
constexpr size_t kDrawsReserved = 1024;
constexpr size_t kStreamVerticesReserved = 4096;
// Seconds of a frame given to warming shader variants while some are queued.
constexpr double kWarmBudget = 0.006;
// Warming waits until no new material has come for this many frames: loading spread
// over frames is not slowed, and the loading screen's last frames take the warm-up.
constexpr int kWarmAfterQuietFrames = 10;
constexpr GLuint kInstanceAttrib = 4;  // model matrix columns 4..7, colours 8 and 9

struct InstanceData {
    Matrix4 model;
    Vector4 base;
    Vector4 final;
};
static_assert(sizeof(InstanceData) == 96, "instance records are 96 bytes");

struct DrawItem {
    int queue = 0;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;  // null for stream geometry
    const Renderer* renderer = nullptr;
    uint32_t indexStart = 0, indexCount = 0;
    uint32_t payload = 0;     // instance record (mesh) or nothing (stream)
    float distance = 0;       // to the camera: the box (opaque) or the origin
    float groupDistance = 0;  // opaque: the nearest of its instanced group
    bool ownBlock = false;    // the renderer's block sets more than colours
    bool shadowed = false;    // reaches into the shadow map's box: drawn with the lookup
};

// Items drawn by one instanced call in a camera pass.
bool SameGroup(const DrawItem& a, const DrawItem& b) {
    return a.mesh && a.mesh == b.mesh && a.material == b.material && a.indexStart == b.indexStart &&
           a.indexCount == b.indexCount && !a.ownBlock && !b.ownBlock && !a.material->transparent() && a.queue == b.queue &&
           a.shadowed == b.shadowed;
}

// The parts of `mesh` follow each other from its first index to its last, so the depth
// pass can draw the whole mesh in one call when it draws all of them.
bool PartsCoverMesh(const Mesh& mesh) {
    uint32_t next = 0;
    for (const SubMesh& sm : mesh.subMeshes()) {
        if (sm.indexStart != next) return false;
        next += sm.indexCount;
    }
    return next == mesh.indices().size();
}

// Whether the post effect changes the picture with its present values. The closing
// circle fully open (radius 1 reaches the farthest corner) is a plain copy, and on a
// software rasteriser the scene target and the copy cost a fifth of a frame.
bool PostChangesPicture(const Material& post) {
    if (post.shader() != "Hidden/Custom/ScreenHole") return true;
    static const int hole = shaderid::Of("_HoleRadius");
    const ShaderValue* v = post.properties().Find(hole);
    if (!v) v = Shader::globals().Find(hole);
    return v && v->value.x < 1.0f;
}

// The variant a material's draws take besides the lights: the texture lookup only when
// it has a texture (white otherwise, which changes nothing), the fog only when its _Fog
// is on. The sky, most of the course and the racers have no texture.
unsigned MaterialFeatures(const Material& m, const PropertySheet* block) {
    static const int fog = shaderid::Of("_Fog");
    auto find = [&](int id) {
        const ShaderValue* v = block ? block->Find(id) : nullptr;
        if (!v) v = m.properties().Find(id);
        if (!v) v = Shader::globals().Find(id);
        return v;
    };
    unsigned features = 0;
    if (const ShaderValue* t = find(shaderid::BaseMap); t && t->texture) features |= kShaderBaseMap;
    if (const ShaderValue* f = find(fog); !f || f->value.x > 0.5f) features |= kShaderFog;
    return features;
}

// "fogDistances" (colour start and range, amount start and range) as the scale and
// offset of each ramp: t = clamp(d * scale + offset). A colour range of 0 is a step at
// its start; an amount range of 0 is no fog.
Vector4 FogLinear() {
    static const int distances = shaderid::Of("fogDistances");
    const ShaderValue* v = Shader::globals().Find(distances);
    Vector4 f = v ? v->value : Vector4(0.0f);
    constexpr float kStep = 1e6f;
    Vector4 out(kStep, 1.0f - f.x * kStep, 0.0f, 0.0f);
    if (f.y > 0) out.x = 1.0f / f.y, out.y = -f.x / f.y;
    if (f.w > 0) out.z = 1.0f / f.w, out.w = -f.z / f.w;
    return out;
}

std::vector<Overlay*>& Overlays() {
    static std::vector<Overlay*> o;
    return o;
}

struct Frustum {
    Vector4 planes[6];
    // The clip volume of `m`, or the part of it whose clip x and y lie in [x0, x1] and
    // [y0, y1].
    static Frustum From(const Matrix4& m, float x0 = -1, float x1 = 1, float y0 = -1, float y1 = 1) {
        Frustum f;
        Matrix4 t = glm::transpose(m);
        f.planes[0] = t[0] - x0 * t[3];
        f.planes[1] = x1 * t[3] - t[0];
        f.planes[2] = t[1] - y0 * t[3];
        f.planes[3] = y1 * t[3] - t[1];
        f.planes[4] = t[3] + t[2];
        f.planes[5] = t[3] - t[2];
        return f;
    }
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
    // Cuts the segment a-b to the part inside; false when none is.
    bool Clip(Vector3& a, Vector3& b) const {
        float t0 = 0, t1 = 1;
        Vector3 d = b - a;
        for (const Vector4& p : planes) {
            float da = glm::dot(Vector3(p), a) + p.w, dd = glm::dot(Vector3(p), d);
            if (dd == 0) {
                if (da < 0) return false;
                continue;
            }
            float t = -da / dd;
            if (dd > 0) t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) return false;
        }
        Vector3 start = a + d * t0;
        b = a + d * t1;
        a = start;
        return true;
    }
};

// The corners of the clip volume of `m` in world space, bit k of the index picking
// the far side of axis k.
std::array<Vector3, 8> Corners(const Matrix4& m) {
    Matrix4 inv = glm::inverse(m);
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) {
        Vector4 p = inv * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        c[static_cast<size_t>(i)] = Vector3(p) / p.w;
    }
    return c;
}

// Calls `inside` with the ends of the parts of a's edges that lie inside b.
template <typename Sink>
void EdgesInside(const std::array<Vector3, 8>& a, const Frustum& b, Sink inside) {
    for (int i = 0; i < 8; ++i)
        for (int axis = 1; axis < 8; axis <<= 1) {
            if (i & axis) continue;
            Vector3 p = a[static_cast<size_t>(i)], q = a[static_cast<size_t>(i | axis)];
            if (!b.Clip(p, q)) continue;
            inside(p);
            inside(q);
        }
}

void SetBlend(const Material& m) {
    if (!m.transparent()) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (m.blend() == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets up a vertex array for MeshVertex records in `vbo` (attributes 0..3).
void MeshAttributes(GLuint vbo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(40));
}

// Grows a buffer to hold `bytes` and uploads them (orphaning the old storage, so the
// driver never waits for last frame's draws).
void Upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

int DrawableWidth() {
    Platform* p = Platform::GraphicsPlatform();
    return p ? p->drawableWidth() : 0;
}
int DrawableHeight() {
    Platform* p = Platform::GraphicsPlatform();
    return p ? p->drawableHeight() : 0;
}

// Collects overlay triangles and draws them in as few calls as texture and clip
// changes allow.
class OverlayBatcher final : public Draw2D {
public:
    struct Batch {
        const Texture* texture;
        bool alphaOnly;
        ClipRect clip;
        uint32_t indexStart, indexCount;
    };

    void Begin(int w, int h) {
        width_ = w;
        height_ = h;
        vertices_.clear();
        indices_.clear();
        batches_.clear();
        clip_ = {};
        flushed_ = 0;
    }

    void Triangles(const Texture* texture, const Vertex2D* vertices, size_t vertexCount, const uint16_t* indices,
                   size_t indexCount, bool alphaOnly) override {
        if (!vertexCount || !indexCount) return;
        uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
        uint32_t start = static_cast<uint32_t>(indices_.size());
        for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            if (last.texture == texture && last.alphaOnly == alphaOnly && SameClip(last.clip, clip_)) {
                last.indexCount += static_cast<uint32_t>(indexCount);
                return;
            }
        }
        batches_.push_back({texture, alphaOnly, clip_, start, static_cast<uint32_t>(indexCount)});
    }
    void SetClip(const ClipRect& clip) override { clip_ = clip; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    int drawCalls() const override { return flushed_ + static_cast<int>(batches_.size()); }

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    void MarkFlushed() {
        flushed_ += static_cast<int>(batches_.size());
        batches_.clear();
        vertices_.clear();
        indices_.clear();
    }

private:
    static bool SameClip(const ClipRect& a, const ClipRect& b) {
        if (a.width <= 0 && b.width <= 0) return true;
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    ClipRect clip_;
    int width_ = 0, height_ = 0, flushed_ = 0;
};

}  // namespace

void AddOverlay(Overlay& overlay) {
    auto& v = Overlays();
    if (std::find(v.begin(), v.end(), &overlay) == v.end()) v.push_back(&overlay);
}

void RemoveOverlay(Overlay& overlay) {
    auto& v = Overlays();
    v.erase(std::remove(v.begin(), v.end(), &overlay), v.end());
}

struct RenderSystem::Impl {
    explicit Impl(World& w) : world(w) {
        defaultMaterial = std::make_shared<Material>("Lit", "Default");
        particleMaterial = std::make_shared<Material>("Particles", "Default-Particle");
        particleMaterial->SetTransparent(true);
        particleMaterial->SetZWrite(false);
        particleMaterial->SetCull(CullMode::Off);
        lineMaterial = std::make_shared<Material>("Particles", "Default-Line");
        lineMaterial->SetTransparent(true);
        lineMaterial->SetZWrite(false);
        lineMaterial->SetCull(CullMode::Off);
        lineMaterial->SetFloat("_Soft", 0.0f);
    }

    World& world;
    std::shared_ptr<Material> post;
    std::shared_ptr<Material> defaultMaterial, particleMaterial, lineMaterial;
    FrameStats stats;

    uint32_t generation = ~0u;
    GLuint instanceVbo = 0, streamVao = 0, streamVbo = 0, streamIbo = 0, emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t instanceCap = 0, streamVCap = 0, streamICap = 0, overlayVCap = 0, overlayICap = 0;
    int shadowSize = 0;
    std::unique_ptr<RenderTexture> postTarget;
    // The scene goes to postTarget this frame (kept while a post effect is set, so the
    // closing circle does not make a new target each time it starts).
    bool offscreen = false;
    // The view while the window is letterboxed (see BindScreen).
    std::unique_ptr<RenderTexture> screenTarget;

    std::vector<DrawItem> items;
    std::vector<InstanceData> pending, instances;
    std::vector<MeshVertex> streamVerts;
    std::vector<uint32_t> streamIdx;
    std::vector<Camera*> cameras;
    std::vector<Camera*> viewer;  // the one camera of RenderCamera
    std::vector<const Light*> points;
    std::vector<Overlay*> overlays;
    OverlayBatcher batcher;

    // Lighting of the pass being drawn.
    bool shadowOn = false;
    Matrix4 lightViewProj{1.0f};
    Frustum shadowBox{};  // the shadow map's box, while shadowOn
    Vector3 lightDir{0, 1, 0};
    Vector3 lightColor{0.0f};
    float shadowStrength = 0;

    // Shader variants warmed ahead of their first frame (see Warm).
    struct WarmJob {
        std::shared_ptr<const Material> material;  // null: the depth pass's program
        unsigned features;
        int instances;  // 0: stream geometry
    };
    std::vector<std::shared_ptr<const Material>> warmed;  // sorted by address
    std::vector<WarmJob> warmJobs;
    size_t nextWarmJob = 0;
    size_t sharedSeen = ~size_t(0);
    bool warmedPoints = false;
    int quietFrames = 0;  // frames since a material was last queued
    Mesh warmMesh;

    // Per-pass state cache.
    const ShaderProgram* program = nullptr;
    const Material* boundMaterial = nullptr;
    const Renderer* boundBlock = nullptr;
    Matrix4 viewProj{1.0f};
    Vector3 cameraPos{0.0f}, cameraForward{0, 0, 1};
    bool flipped = false;

    bool EnsureGl() {
        if (!gl::Available()) return false;
        if (generation == gl::Generation()) return true;
        generation = gl::Generation();
        // Room for a busy frame's draws, so a new peak mid-race takes nothing.
        items.reserve(kDrawsReserved);
        pending.reserve(kDrawsReserved);
        instances.reserve(kDrawsReserved);
        streamVerts.reserve(kStreamVerticesReserved);
        streamIdx.reserve(kStreamVerticesReserved * 3 / 2);
        postTarget.reset();
        instanceCap = streamVCap = streamICap = overlayVCap = overlayICap = 0;
        shadowSize = 0;
        shadowFbo = shadowTex = 0;
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamIbo);
        glBindVertexArray(streamVao);
        MeshAttributes(streamVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glBindVertexArray(0);
        return true;
    }

    void EnsureShadowMap(int size) {
        if (shadowSize == size && shadowFbo) return;
        if (shadowFbo) {
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowTex);
        }
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    void UploadMesh(const Mesh& mesh) {
        Mesh::GpuState& g = mesh.gpu;
        if (!g.vao || g.generation != generation) {
            g = {};
            g.generation = generation;
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            MeshAttributes(g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        if (g.version == mesh.version()) return;
        g.version = mesh.version();
        glBindVertexArray(g.vao);
        size_t vb = mesh.vertices().size() * sizeof(MeshVertex);
        size_t ib = mesh.indices().size() * sizeof(uint32_t);
        GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        if (mesh.dynamic && vb <= g.vertexCapacity) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), mesh.vertices().data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), mesh.vertices().data(), usage);
            g.vertexCapacity = vb;
        }
        if (ib != g.indexCapacity || !mesh.dynamic) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), mesh.indices().data(), usage);
            g.indexCapacity = ib;
        }
    }

    bool InWorld(const Component& c) const { return &c.gameObject().world() == &world; }

    // --- collecting -----------------------------------------------------------------

    void AddMesh(const Renderer& r, const Mesh& mesh, const Matrix4& model, bool cull, const Frustum& frustum,
                 bool shadowPass) {
        if (mesh.indices().empty()) return;
        Bounds box = mesh.bounds().Transformed(model);
        if (cull && !frustum.Visible(box)) return;
        // Opaque things are drawn near to far (see Collect): how far the box is.
        float boxDistance = glm::length(glm::max(glm::abs(cameraPos - box.center) - box.extents, Vector3(0.0f)));
        const auto& mats = r.sharedMaterials();
        size_t subs = mesh.subMeshCount();
        auto materialOf = [&](size_t s) {
            const Material* m = mats.empty() ? nullptr : mats[std::min(s, mats.size() - 1)].get();
            return m ? m : defaultMaterial.get();
        };
        // The depth pass draws a mesh whose parts all cast as one call: the material
        // does not matter there.
        bool whole = false;
        if (shadowPass && subs > 1 && PartsCoverMesh(mesh)) {
            whole = true;
            for (size_t s = 0; s < subs && whole; ++s) whole = !materialOf(s)->transparent();
        }
        const SubMesh wholeMesh{0, static_cast<uint32_t>(mesh.indices().size()), {}};
        for (size_t s = 0; s < (whole ? 1 : subs); ++s) {
            const Material* m = materialOf(s);
            if (shadowPass && m->transparent()) continue;
            const SubMesh& sm = whole ? wholeMesh : mesh.subMesh(s);
            if (!sm.indexCount) continue;
            DrawItem it;
            it.queue = shadowPass ? 0 : m->renderQueue();
            it.material = m;
            it.mesh = &mesh;
            it.renderer = &r;
            it.indexStart = sm.indexStart;
            it.indexCount = sm.indexCount;
            it.ownBlock = !shadowPass && r.blockHasExtras();
            it.shadowed = !shadowPass && shadowOn && shadowBox.Visible(box);
            it.payload = static_cast<uint32_t>(pending.size());
            it.distance = m->transparent() ? math::Distance(Vector3(model[3]), cameraPos) : boxDistance;
            pending.push_back({model, r.InstanceBaseColor(*m), r.InstanceFinalColor(*m)});
            items.push_back(it);
        }
    }

    void AddStream(const Renderer& r, const Material* m, uint32_t indexStart, float distance) {
        uint32_t count = static_cast<uint32_t>(streamIdx.size()) - indexStart;
        if (!count) return;
        DrawItem it;
        it.queue = m->renderQueue();
        it.material = m;
        it.renderer = &r;
        it.indexStart = indexStart;
        it.indexCount = count;
        it.distance = distance;
        it.ownBlock = r.blockHasExtras();
        it.payload = static_cast<uint32_t>(pending.size());
        pending.push_back({Matrix4(1.0f), r.InstanceBaseColor(*m), r.InstanceFinalColor(*m)});
        items.push_back(it);
    }

    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& col) {
        uint32_t base = static_cast<uint32_t>(streamVerts.size());
        Vector3 n(0, 1, 0);
        streamVerts.push_back({a, n, col, {0, 0}});
        streamVerts.push_back({b, n, col, {1, 0}});
        streamVerts.push_back({c, n, col, {1, 1}});
        streamVerts.push_back({d, n, col, {0, 1}});
        streamIdx.insert(streamIdx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void AddParticles(const ParticleSystem& ps, const Frustum& frustum, const Vector3& camRight, const Vector3& camUp) {
        if (ps.particles().empty()) return;
        if (!frustum.Visible(ps.bounds())) return;
        Matrix4 toWorld = ps.particleToWorld();
        const Material* m = ps.sharedMaterial() ? ps.sharedMaterial().get() : particleMaterial.get();
        bool colorLife = ps.colorOverLifetime.enabled;
        bool sizeLife = ps.sizeOverLifetime.enabled;
        if (ps.renderMode == ParticleRenderMode::Mesh && ps.renderMesh) {
            const Mesh& mesh = *ps.renderMesh;
            if (mesh.indices().empty()) return;
            for (const auto& p : ps.particles()) {
                float t = p.age / p.lifetime;
                Color c = p.color;
                if (colorLife) {
                    Color g = ps.colorOverLifetime.color.Evaluate(t);
                    c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
                }
                float size = p.size * (sizeLife ? math::LerpUnclamped(ps.sizeOverLifetime.start, ps.sizeOverLifetime.end, t) : 1.0f);
                Vector3 w = Vector3(toWorld * Vector4(p.position, 1.0f));
                Matrix4 model = glm::translate(Matrix4(1.0f), w) * glm::mat4_cast(math::AngleAxis(p.rotation, p.axis)) *
                                glm::scale(Matrix4(1.0f), Vector3(size));
                DrawItem it;
                it.queue = m->renderQueue();
                it.material = m;
                it.mesh = &mesh;
                it.renderer = &ps;
                it.indexStart = 0;
                it.indexCount = static_cast<uint32_t>(mesh.indices().size());
                it.payload = static_cast<uint32_t>(pending.size());
                it.distance = math::Distance(w, cameraPos);
                Vector4 base = ps.InstanceBaseColor(*m);
                pending.push_back({model, base * c.ToVector(), ps.InstanceFinalColor(*m)});
                items.push_back(it);
            }
            return;
        }
        uint32_t start = static_cast<uint32_t>(streamIdx.size());
        for (const auto& p : ps.particles()) {
            float t = p.age / p.lifetime;
            Color c = p.color;
            if (colorLife) {
                Color g = ps.colorOverLifetime.color.Evaluate(t);
                c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
            }
            float size = p.size * (sizeLife ? math::LerpUnclamped(ps.sizeOverLifetime.start, ps.sizeOverLifetime.end, t) : 1.0f);
            if (size <= 0) continue;
            Vector3 w = Vector3(toWorld * Vector4(p.position, 1.0f));
            float rad = p.rotation * math::Deg2Rad;
            float cs = std::cos(rad) * size * 0.5f, sn = std::sin(rad) * size * 0.5f;
            Vector3 r = camRight * cs + camUp * sn;
            Vector3 u = camUp * cs - camRight * sn;
            Quad(w - r - u, w + r - u, w + r + u, w - r + u, c);
        }
        AddStream(ps, m, start, math::Distance(ps.bounds().center, cameraPos));
    }

    // A camera-facing strip through `pts` with per-point width and colour.
    template <typename PointAt>
    void Strip(size_t n, PointAt at) {
        if (n < 2) return;
        uint32_t base = static_cast<uint32_t>(streamVerts.size());
        for (size_t i = 0; i < n; ++i) {
            Vector3 p;
            float w;
            Color c;
            float v;
            at(i, p, w, c, v);
            Vector3 prev, next;
            at(i == 0 ? 0 : i - 1, prev, w, c, v);
            at(i + 1 < n ? i + 1 : n - 1, next, w, c, v);
            at(i, p, w, c, v);
            Vector3 tangent = math::Normalize(next - prev);
            Vector3 toCam = math::Normalize(cameraPos - p);
            Vector3 side = math::Normalize(glm::cross(tangent, toCam));
            if (glm::dot(side, side) < 0.5f) side = Vector3(0, 1, 0);
            side *= w * 0.5f;
            streamVerts.push_back({p - side, {0, 1, 0}, c, {0, v}});
            streamVerts.push_back({p + side, {0, 1, 0}, c, {1, v}});
        }
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t a = base + i * 2;
            streamIdx.insert(streamIdx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }

    void AddTrail(const TrailRenderer& tr, const Frustum& frustum) {
        const auto& pts = tr.points();
        if (pts.empty() || !frustum.Visible(tr.bounds())) return;
        Vector3 head = tr.transform().position();
        bool live = tr.emitting && math::Distance(pts.back().position, head) > 1e-4f;
        size_t n = pts.size() + (live ? 1 : 0);
        float now = tr.now();
        uint32_t start = static_cast<uint32_t>(streamIdx.size());
        Strip(n, [&](size_t i, Vector3& p, float& w, Color& c, float& v) {
            float age = i < pts.size() ? now - pts[i].time : 0.0f;
            p = i < pts.size() ? pts[i].position : head;
            float t = tr.time > 0 ? math::Clamp01(age / tr.time) : 1.0f;
            w = math::LerpUnclamped(tr.startWidth, tr.endWidth, t);
            c = Color::Lerp(tr.startColor, tr.endColor, t);
            v = t;
        });
        const Material* m = tr.sharedMaterial() ? tr.sharedMaterial().get() : lineMaterial.get();
        AddStream(tr, m, start, math::Distance(tr.bounds().center, cameraPos));
    }

    void AddLine(const LineRenderer& lr, const Frustum& frustum) {
        int count = lr.positionCount();
        if (count < 2 || !frustum.Visible(lr.bounds())) return;
        size_t n = static_cast<size_t>(count) + (lr.loop ? 1 : 0);
        uint32_t start = static_cast<uint32_t>(streamIdx.size());
        Strip(n, [&](size_t i, Vector3& p, float& w, Color& c, float& v) {
            p = lr.WorldPosition(static_cast<int>(i % static_cast<size_t>(count)));
            float t = float(i) / float(n - 1);
            w = math::LerpUnclamped(lr.startWidth, lr.endWidth, t);
            c = Color::Lerp(lr.startColor, lr.endColor, t);
            v = t;
        });
        const Material* m = lr.sharedMaterial() ? lr.sharedMaterial().get() : lineMaterial.get();
        AddStream(lr, m, start, math::Distance(lr.bounds().center, cameraPos));
    }

    void Collect(const Camera& cam, const Frustum& frustum, bool shadowPass) {
        items.clear();
        pending.clear();
        streamVerts.clear();
        streamIdx.clear();
        Quaternion rot = cam.transform().rotation();
        Vector3 camRight = rot * Vector3(1, 0, 0), camUp = rot * Vector3(0, 1, 0);
        for (Renderer* r : RenderRegistry::Get().renderers.items()) {
            if (!InWorld(*r)) continue;
            if (shadowPass) {
                if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
            } else {
                if (!(cam.cullingMask & (1u << (r->gameObject().layer() & 31)))) continue;
                if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            }
            switch (r->kind()) {
                case Renderer::Kind::Mesh: {
                    const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
                    if (mesh) AddMesh(*r, *mesh, r->transform().localToWorldMatrix(), true, frustum, shadowPass);
                    break;
                }
                case Renderer::Kind::Skinned: {
                    auto* s = static_cast<SkinnedMeshRenderer*>(r);
                    if (!s->sharedMesh()) break;
                    const Mesh& mesh = s->SkinnedMesh();
                    AddMesh(*r, mesh, s->skinned() ? Matrix4(1.0f) : r->transform().localToWorldMatrix(), true, frustum,
                            shadowPass);
                    break;
                }
                case Renderer::Kind::Particles:
                    if (!shadowPass) AddParticles(*static_cast<ParticleSystem*>(r), frustum, camRight, camUp);
                    break;
                case Renderer::Kind::Trail:
                    if (!shadowPass) AddTrail(*static_cast<TrailRenderer*>(r), frustum);
                    break;
                case Renderer::Kind::Line:
                    if (!shadowPass) AddLine(*static_cast<LineRenderer*>(r), frustum);
                    break;
            }
        }
        // Opaque: grouped by material and mesh so equal ones become one instanced call,
        // and the groups near to far, so a software rasteriser's depth test skips the
        // shading of what is hidden (most of the course lies behind the racers and the
        // near track). Transparent: back to front.
        if (shadowPass) {
            // Depth only: each mesh part's casters together, whatever their materials,
            // so they are one instanced call.
            std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
                if (a.mesh != b.mesh) return a.mesh < b.mesh;
                if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
                if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
                return a.renderer < b.renderer;
            });
            FinishCollect();
            return;
        }
        auto order = [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            bool transparent = a.material->transparent();
            if (transparent != b.material->transparent()) return !transparent;
            if (transparent) {
                if (a.distance != b.distance) return a.distance > b.distance;
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            }
            if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
            if (a.shadowed != b.shadowed) return a.shadowed;
            return a.renderer < b.renderer;
        };
        std::sort(items.begin(), items.end(), order);
        // Each group takes the distance of its nearest member, then the groups are
        // ordered by it (the first sort had them all at 0).
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            float nearest = items[i].distance;
            while (j < items.size() && SameGroup(items[i], items[j])) nearest = std::min(nearest, items[j++].distance);
            for (size_t k = i; k < j; ++k) items[k].groupDistance = items[k].material->transparent() ? 0.0f : nearest;
            i = j;
        }
        std::sort(items.begin(), items.end(), order);
        FinishCollect();
    }

    void FinishCollect() {
        instances.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) instances[i] = pending[items[i].payload];
    }

    // --- drawing --------------------------------------------------------------------

    void UseProgram(const ShaderProgram* p) {
        if (program == p) return;
        program = p;
        boundMaterial = nullptr;
        boundBlock = nullptr;
        p->Use();
        auto set4 = [&](const char* n, const Matrix4& m) {
            GLint l = p->Uniform(n);
            if (l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]);
        };
        auto set3 = [&](const char* n, const Vector3& v) {
            GLint l = p->Uniform(n);
            if (l >= 0) glUniform3f(l, v.x, v.y, v.z);
        };
        auto setc = [&](const char* n, const Color& c) { set3(n, {c.r, c.g, c.b}); };
        set4("u_ViewProj", viewProj);
        set4("u_LightViewProj", lightViewProj);
        set3("u_CameraPos", cameraPos);
        set3("u_CameraForward", cameraForward);
        setc("u_AmbientSky", RenderSettings::ambientSkyColor);
        setc("u_AmbientEquator", RenderSettings::ambientEquatorColor);
        setc("u_AmbientGround", RenderSettings::ambientGroundColor);
        set3("u_LightDir", lightDir);
        set3("u_LightColor", lightColor);
        if (GLint l = p->Uniform("u_FogLinear"); l >= 0) {
            Vector4 f = FogLinear();
            glUniform4f(l, f.x, f.y, f.z, f.w);
        }
        if (GLint l = p->Uniform("u_ShadowStrength"); l >= 0) glUniform1f(l, shadowStrength);
        if (GLint l = p->Uniform("u_ShadowMap"); l >= 0) {
            GLint unit = 0;
            glGetUniformiv(p->program(), l, &unit);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex : 0);
        }
        if (GLint l = p->Uniform("u_PointCount"); l >= 0) {
            Vector4 pos[kMaxPointLights], col[kMaxPointLights];
            int n = static_cast<int>(std::min<size_t>(points.size(), kMaxPointLights));
            for (int i = 0; i < n; ++i) {
                const Light* L = points[static_cast<size_t>(i)];
                pos[i] = Vector4(L->transform().position(), std::max(L->range, 1e-3f));
                col[i] = Vector4(L->color.r, L->color.g, L->color.b, 1.0f) * L->intensity;
            }
            glUniform1i(l, n);
            if (n) {
                glUniform4fv(p->Uniform("u_PointPos"), n, &pos[0][0]);
                glUniform4fv(p->Uniform("u_PointColor"), n, &col[0][0]);
            }
        }
    }

    void BindMaterial(const Material& m, const Renderer* blockOwner) {
        if (boundMaterial == &m && boundBlock == blockOwner) return;
        boundMaterial = &m;
        boundBlock = blockOwner;
        program->ApplyProperties(blockOwner ? &blockOwner->propertyBlock().sheet() : nullptr, &m.properties());
        SetBlend(m);
        glDepthMask(m.zWrite() ? GL_TRUE : GL_FALSE);
        if (m.cull() == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(m.cull() == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }

    void InstanceAttributes(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint k = 0; k < 6; ++k) {
            GLuint loc = kInstanceAttrib + k;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(first * sizeof(InstanceData) + k * 16));
            glVertexAttribDivisor(loc, 1);
        }
    }

    void ConstantInstance(const InstanceData& d) {
        for (GLuint k = 0; k < 6; ++k) glDisableVertexAttribArray(kInstanceAttrib + k);
        for (int c = 0; c < 4; ++c) glVertexAttrib4fv(kInstanceAttrib + static_cast<GLuint>(c), &d.model[c][0]);
        glVertexAttrib4fv(kInstanceAttrib + 4, &d.base[0]);
        glVertexAttrib4fv(kInstanceAttrib + 5, &d.final[0]);
    }

    // Draws the collected items; returns draw calls issued.
    int DrawCollected(bool shadowPass, int& instanceCount, int& triangles) {
        if (items.empty()) return 0;
        Upload(GL_ARRAY_BUFFER, instanceVbo, instanceCap, instances.data(), instances.size() * sizeof(InstanceData));
        if (!streamVerts.empty()) {
            glBindVertexArray(streamVao);
            Upload(GL_ARRAY_BUFFER, streamVbo, streamVCap, streamVerts.data(), streamVerts.size() * sizeof(MeshVertex));
            Upload(GL_ELEMENT_ARRAY_BUFFER, streamIbo, streamICap, streamIdx.data(), streamIdx.size() * sizeof(uint32_t));
        }
        int calls = 0;
        const ShaderProgram* shadowProgram = shadowPass ? ShaderProgram::Get("Hidden/Internal/Shadow") : nullptr;
        if (shadowPass) UseProgram(shadowProgram);
        for (size_t i = 0; i < items.size();) {
            const DrawItem& it = items[i];
            size_t j = i + 1;
            if (it.mesh && !it.material->transparent() && !it.ownBlock) {
                while (j < items.size() && items[j].mesh == it.mesh && items[j].indexStart == it.indexStart &&
                       items[j].indexCount == it.indexCount && !items[j].ownBlock &&
                       (shadowPass || (items[j].material == it.material && items[j].shadowed == it.shadowed)))
                    ++j;
            }
            if (!shadowPass) {
                const Renderer* block = it.ownBlock ? it.renderer : nullptr;
                unsigned features = (points.empty() ? 0u : unsigned(kShaderPointLights)) |
                                    (it.shadowed ? unsigned(kShaderShadows) : 0u) |
                                    MaterialFeatures(*it.material, block ? &block->propertyBlock().sheet() : nullptr);
                UseProgram(ShaderProgram::Get(it.material->shader(), features));
                BindMaterial(*it.material, block);
            }
            GLsizei count = static_cast<GLsizei>(j - i);
            if (it.mesh) {
                UploadMesh(*it.mesh);
                glBindVertexArray(it.mesh->gpu.vao);
                InstanceAttributes(i);
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(size_t(it.indexStart) * 4), count);
            } else {
                glBindVertexArray(streamVao);
                ConstantInstance(instances[i]);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(size_t(it.indexStart) * 4));
            }
            instanceCount += count;
            triangles += static_cast<int>(it.indexCount / 3) * count;
            ++calls;
            i = j;
        }
        glBindVertexArray(0);
        return calls;
    }

    // The depth pass's state: depth written, no blending, back faces into the map (lit
    // faces then never shadow themselves), pushed back against acne.
    static void DepthPassState() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
    }

    // --- warming shader variants ----------------------------------------------------
    //
    // A software rasteriser compiles a program anew for each combination of blend,
    // depth and texture state it meets, and for instanced and plain draws apart: up to
    // some 20 ms on the frame that first shows it (a material first seen mid-race hitched the
    // race). So each shared material is drawn once, out of sight, with every variant a
    // frame may pick for it (point lights, shadows), as one instance and as two, the
    // particle shader's also as stream geometry, and the depth pass's program likewise.
    // Materials loaded since the last frame are queued at the start of the next; the
    // queue is drawn a few milliseconds a frame once loading has gone quiet, so the
    // loading screen's last frames take it.

    void QueueJobs(const std::shared_ptr<const Material>& m, bool pointLights) {
        // Hidden shaders are the renderer's own passes (the full-screen effect's vertex
        // shader ignores the mesh and spans the screen); the depth pass is queued by
        // itself.
        const ShaderSource* src = FindShaderSource(m->shader());
        if (!src || m->shader().rfind("Hidden/", 0) == 0) return;
        // The texture and fog bits are the material's own; the lights' bits vary by frame.
        const unsigned own = MaterialFeatures(*m, nullptr) & src->features;
        const unsigned fixed = kShaderBaseMap | kShaderFog;
        for (unsigned f = 0; f < 1u << kShaderFeatureCount; ++f) {
            if ((f & src->features) != f || ((f & kShaderPointLights) != 0) != pointLights || (f & fixed) != own) continue;
            warmJobs.push_back({m, f, 1});
            warmJobs.push_back({m, f, 2});
            if (m->shader() == particleMaterial->shader()) warmJobs.push_back({m, f, 0});
        }
    }

    // Queues the materials not warmed yet; the point-light variants once a point light
    // is live (a course without any never compiles them).
    void QueueNewMaterials() {
        bool anyPoint = false;
        for (const Light* l : RenderRegistry::Get().lights.items()) anyPoint = anyPoint || l->type == LightType::Point;
        bool newPoints = anyPoint && !warmedPoints;
        if (Material::SharedCount() == sharedSeen && !newPoints) {
            ++quietFrames;
            return;
        }
        quietFrames = 0;
        if (sharedSeen == ~size_t(0)) {
            warmJobs.push_back({nullptr, 0, 1});
            warmJobs.push_back({nullptr, 0, 2});
        }
        sharedSeen = Material::SharedCount();
        if (newPoints) {
            warmedPoints = true;
            for (const auto& m : warmed) QueueJobs(m, true);
        }
        auto queue = [this](const std::shared_ptr<Material>& m) {
            auto at = std::lower_bound(warmed.begin(), warmed.end(), m);
            if (at != warmed.end() && *at == m) return;
            warmed.insert(at, m);
            QueueJobs(m, false);
            if (warmedPoints) QueueJobs(m, true);
        };
        for (const auto* m : {&defaultMaterial, &particleMaterial, &lineMaterial}) queue(*m);
        Material::VisitShared(queue);
    }

    // Draws queued warm-ups for about `budget` seconds, the scene's into its
    // framebuffer of w x h.
    void Warm(double budget, int w, int h) {
        QueueNewMaterials();
        if (nextWarmJob == warmJobs.size() || quietFrames < kWarmAfterQuietFrames) return;
        Platform* platform = Platform::GraphicsPlatform();
        double start = platform ? platform->Now() : 0.0;
        if (warmMesh.vertices().empty()) {
            // One triangle with no area: nothing of it reaches the picture.
            warmMesh.vertices().assign(3, MeshVertex{Vector3(0.0f), Vector3(0, 1, 0), Color(1, 1, 1, 1), Vector2(0.0f)});
            warmMesh.indices() = {0, 1, 2};
            warmMesh.Changed();
        }
        // The shadowed variants read the real map, made as RenderShadows makes it; a
        // preset without shadows warms none.
        const RenderQuality& quality = RenderQuality::Current();
        int shadowMapSize = std::clamp(std::min(RenderSettings::shadowResolution, quality.shadowResolution), 256, 4096);
        if (quality.shadows) EnsureShadowMap(shadowMapSize);
        bool wasShadowOn = shadowOn;
        shadowOn = quality.shadows;
        InstanceData two[2] = {{Matrix4(1.0f), Vector4(1.0f), Vector4(0.0f)}, {Matrix4(1.0f), Vector4(1.0f), Vector4(0.0f)}};
        Upload(GL_ARRAY_BUFFER, instanceVbo, instanceCap, two, sizeof two);
        const MeshVertex* v = warmMesh.vertices().data();
        glBindVertexArray(streamVao);
        Upload(GL_ARRAY_BUFFER, streamVbo, streamVCap, v, 3 * sizeof(MeshVertex));
        Upload(GL_ELEMENT_ARRAY_BUFFER, streamIbo, streamICap, warmMesh.indices().data(), 3 * sizeof(uint32_t));
        UploadMesh(warmMesh);
        program = nullptr;
        while (nextWarmJob < warmJobs.size()) {
            const WarmJob& job = warmJobs[nextWarmJob++];
            if (!quality.shadows && (!job.material || (job.features & kShaderShadows))) continue;
            if (!job.material) {
                // As RenderShadows draws.
                glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
                glViewport(0, 0, shadowMapSize, shadowMapSize);
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, shadowMapSize, shadowMapSize);
                DepthPassState();
                UseProgram(ShaderProgram::Get("Hidden/Internal/Shadow"));
            } else {
                // As CameraPass draws.
                if (offscreen) postTarget->Bind();
                else
                    BindScreen();
                glViewport(0, 0, w, h);
                glDisable(GL_SCISSOR_TEST);
                glDisable(GL_POLYGON_OFFSET_FILL);
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                glFrontFace(GL_CW);
                UseProgram(ShaderProgram::Get(job.material->shader(), job.features));
                BindMaterial(*job.material, nullptr);
            }
            if (job.instances > 0) {
                glBindVertexArray(warmMesh.gpu.vao);
                InstanceAttributes(0);
                glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, job.instances);
            } else {
                glBindVertexArray(streamVao);
                ConstantInstance(two[0]);
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
            }
            if (platform && platform->Now() - start > budget) break;
        }
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        program = nullptr;
        boundMaterial = nullptr;
        shadowOn = wasShadowOn;
        if (nextWarmJob == warmJobs.size()) {
            warmJobs.clear();
            nextWarmJob = 0;
        }
        BindScreen();
    }

    void PickLights(const Camera& cam) {
        lightColor = Vector3(0.0f);
        lightDir = {0, 1, 0};
        shadowStrength = 0;
        Light* sun = Light::Sun();
        if (sun && InWorld(*sun)) {
            lightDir = -(sun->transform().rotation() * Vector3(0, 0, 1));
            lightColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
            shadowStrength = sun->shadows == LightShadows::None ? 0.0f : sun->shadowStrength;
        }
        points.clear();
        for (const Light* l : RenderRegistry::Get().lights.items())
            if (l->type == LightType::Point && l->intensity > 0 && InWorld(*l)) points.push_back(l);
        Vector3 focus = cam.transform().position() + cam.transform().forward() * 12.0f;
        if (points.size() > kMaxPointLights) {
            std::partial_sort(points.begin(), points.begin() + kMaxPointLights, points.end(),
                              [&](const Light* a, const Light* b) {
                                  return math::Distance(a->transform().position(), focus) <
                                         math::Distance(b->transform().position(), focus);
                              });
            points.resize(kMaxPointLights);
        }
    }

    // Renders the sun's shadow map around `cam`. Only the part of the map that the
    // viewers (the screen's cameras, drawing fbW x fbH) can read is drawn: a point
    // outside the shadow box is lit without a lookup, so the light's view of each
    // viewer's frustum inside the box bounds every texel read, and casters outside
    // it are left out.
    void RenderShadows(const Camera& cam, const std::vector<Camera*>& viewers, int fbW, int fbH) {
        shadowOn = false;
        Light* sun = Light::Sun();
        const RenderQuality& quality = RenderQuality::Current();
        if (!quality.shadows) return;
        if (!sun || !InWorld(*sun) || sun->shadows == LightShadows::None || sun->intensity <= 0) return;
        float radius = std::max(RenderSettings::shadowDistance * 0.5f, 1.0f);
        int size = std::clamp(std::min(RenderSettings::shadowResolution, quality.shadowResolution), 256, 4096);
        EnsureShadowMap(size);
        Quaternion lr = sun->transform().rotation();
        Matrix4 rot = glm::mat4_cast(lr);
        Vector3 center = cam.transform().position() + cam.transform().forward() * radius;
        // Move the box in whole texels so shadow edges do not crawl as the camera moves.
        float texel = 2.0f * radius / float(size);
        Vector3 lc = Vector3(glm::transpose(rot) * Vector4(center, 0.0f));
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        center = Vector3(rot * Vector4(lc, 0.0f));
        Matrix4 view = glm::inverse(glm::translate(Matrix4(1.0f), center) * rot);
        float depthRange = radius * 2.0f;
        lightViewProj = glm::orthoLH_NO(-radius, radius, -radius, radius, -depthRange, depthRange) * view;

        const Frustum box = Frustum::From(lightViewProj);
        const std::array<Vector3, 8> boxCorners = Corners(lightViewProj);
        Vector2 lo(1.0f), hi(-1.0f);  // in the light's clip x and y
        auto add = [&](const Vector3& p) {
            Vector2 c(lightViewProj * Vector4(p, 1.0f));
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        };
        for (const Camera* v : viewers) {
            if (v->targetTexture()) continue;
            Matrix4 vp = ViewProjection(*v, ViewWidth(*v, fbW), ViewHeight(*v, fbH));
            // The corners of the frustum and the box each inside the other, and where
            // the edges of each cross the other's faces.
            EdgesInside(Corners(vp), box, add);
            EdgesInside(boxCorners, Frustum::From(vp), add);
        }
        // To whole texels, with room for the filter's neighbouring texel.
        auto toTexel = [&](float c) { return std::clamp((c * 0.5f + 0.5f) * float(size), 0.0f, float(size)); };
        float mapX0 = std::max(std::floor(toTexel(lo.x)) - 2, 0.0f), mapX1 = std::min(std::ceil(toTexel(hi.x)) + 2, float(size));
        float mapY0 = std::max(std::floor(toTexel(lo.y)) - 2, 0.0f), mapY1 = std::min(std::ceil(toTexel(hi.y)) + 2, float(size));
        if (mapX1 <= mapX0 || mapY1 <= mapY0) mapX1 = mapX0, mapY1 = mapY0;  // nothing on screen reads the map
        auto clip = [&](float t) { return t / float(size) * 2.0f - 1.0f; };
        shadowBox = Frustum::From(lightViewProj, clip(mapX0), clip(mapX1), clip(mapY0), clip(mapY1));
        Collect(cam, shadowBox, true);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(mapX0), static_cast<GLint>(mapY0), static_cast<GLsizei>(mapX1 - mapX0), static_cast<GLsizei>(mapY1 - mapY0));
        DepthPassState();
        program = nullptr;
        viewProj = lightViewProj;
        int inst = 0, tris = 0;
        int calls = DrawCollected(true, inst, tris);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        stats.shadowDrawCalls += calls;
        stats.drawCalls += calls;
        shadowOn = true;
    }

    static int ViewWidth(const Camera& cam, int fbW) { return std::max(1, static_cast<int>(std::lround(cam.rect.z * float(fbW)))); }
    static int ViewHeight(const Camera& cam, int fbH) { return std::max(1, static_cast<int>(std::lround(cam.rect.w * float(fbH)))); }
    static Matrix4 ViewProjection(const Camera& cam, int vw, int vh) {
        float aspect = float(vw) / float(vh);
        Matrix4 proj = glm::perspectiveLH_NO(cam.VerticalFieldOfView(aspect) * math::Deg2Rad, aspect, cam.nearClipPlane,
                                             cam.farClipPlane);
        if (cam.orthographic) {
            float h = cam.orthographicSize, w = h * aspect;
            proj = glm::orthoLH_NO(-w, w, -h, h, cam.nearClipPlane, cam.farClipPlane);
        }
        return proj * cam.worldToCameraMatrix();
    }

    // Draws one camera into the bound framebuffer of size fbW x fbH.
    void CameraPass(Camera& cam, int fbW, int fbH, bool flipY) {
        int vx = static_cast<int>(std::lround(cam.rect.x * float(fbW)));
        int vy = static_cast<int>(std::lround(cam.rect.y * float(fbH)));
        int vw = ViewWidth(cam, fbW), vh = ViewHeight(cam, fbH);
        if (flipY) vy = fbH - vy - vh;
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            const Color& c = cam.backgroundColor;
            // A texture keeps the background's alpha, so a picture of a model (an item
            // icon) can lie over the UI; the screen is always opaque.
            glClearColor(c.r, c.g, c.b, cam.targetTexture() ? c.a : 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        Matrix4 vp = ViewProjection(cam, vw, vh);
        Frustum frustum = Frustum::From(vp);
        // Render textures are stored top row first like every other texture, so the
        // picture is drawn upside down in GL terms, which also flips the winding.
        if (flipY) vp = glm::scale(Matrix4(1.0f), Vector3(1, -1, 1)) * vp;
        viewProj = vp;
        cameraPos = cam.transform().position();
        cameraForward = cam.transform().forward();
        flipped = flipY;
        PickLights(cam);
        Collect(cam, frustum, false);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(flipY ? GL_CCW : GL_CW);
        program = nullptr;
        int inst = 0, tris = 0;
        int calls = DrawCollected(false, inst, tris);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        stats.sceneDrawCalls += calls;
        stats.drawCalls += calls;
        stats.instances += inst;
        stats.triangles += tris;
        stats.cameras += 1;
    }

    // The screen, or while the window is letterboxed the view-sized target that is
    // copied into the middle of the window at the end of the frame.
    void BindScreen() {
        if (screenTarget) screenTarget->Bind();
        else
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Draws `cam`; a screen camera given `shadowViewers` (the screen cameras that will
    // read the map, itself among them) renders the shadow map first.
    void RenderOne(Camera& cam, const std::vector<Camera*>* shadowViewers) {
        if (cam.targetTexture()) {
            shadowOn = false;
            if (!cam.targetTexture()->Bind()) return;
            CameraPass(cam, cam.targetTexture()->width(), cam.targetTexture()->height(), true);
            BindScreen();
            return;
        }
        int w = offscreen ? postTarget->width() : DrawableWidth(), h = offscreen ? postTarget->height() : DrawableHeight();
        if (shadowViewers) RenderShadows(cam, *shadowViewers, w, h);
        if (offscreen) postTarget->Bind();
        else
            BindScreen();
        CameraPass(cam, w, h, false);
    }

    void DrawPost() {
        const ShaderProgram* p = ShaderProgram::Get(post->shader());
        BindScreen();
        int w = DrawableWidth(), h = DrawableHeight();
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        p->Use();
        program = nullptr;
        p->ApplyProperties(nullptr, &post->properties());
        if (GLint l = p->Uniform("u_ScreenSize"); l >= 0) glUniform2f(l, float(w), float(h));
        if (GLint l = p->Uniform("u_Source"); l >= 0) {
            GLint unit = 0;
            glGetUniformiv(p->program(), l, &unit);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, postTarget->handle());
        }
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        stats.drawCalls += 1;
    }

    void DrawOverlayPass() {
        int w = DrawableWidth(), h = DrawableHeight();
        batcher.Begin(w, h);
        if (Overlays().empty()) return;
        BindScreen();
        RenderSystem::DrawOverlays(batcher);
        FlushOverlay(w, h);
    }

    void FlushOverlay(int w, int h) {
        if (batcher.batches().empty()) return;
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program = nullptr;
        glBindVertexArray(overlayVao);
        Upload(GL_ARRAY_BUFFER, overlayVbo, overlayVCap, batcher.vertices().data(),
               batcher.vertices().size() * sizeof(Vertex2D));
        Upload(GL_ELEMENT_ARRAY_BUFFER, overlayIbo, overlayICap, batcher.indices().data(),
               batcher.indices().size() * sizeof(uint32_t));
        // Batches without a texture take the variant without the lookup.
        const ShaderProgram* bound = nullptr;
        for (const auto& b : batcher.batches()) {
            const ShaderProgram* p = ShaderProgram::Get("Hidden/Internal/Overlay", b.texture ? kShaderBaseMap : 0u);
            if (p != bound) {
                bound = p;
                p->Use();
                glUniform2f(p->Uniform("u_ScreenSize"), float(w), float(h));
            }
            if (GLint l = p->Uniform("u_Texture"); l >= 0) {
                GLint unit = 0;
                glGetUniformiv(p->program(), l, &unit);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, b.texture->handle());
                glUniform1i(p->Uniform("u_AlphaOnly"), b.alphaOnly ? 1 : 0);
            }
            if (b.clip.width > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(b.clip.x, h - (b.clip.y + b.clip.height), b.clip.width, std::max(b.clip.height, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(b.indexStart) * 4));
        }
        int calls = static_cast<int>(batcher.batches().size());
        batcher.MarkFlushed();
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        stats.overlayDrawCalls += calls;
        stats.drawCalls += calls;
    }
};

RenderSystem::RenderSystem(World& world) : impl_(std::make_unique<Impl>(world)), world_(world) {
    world_.AddModule(*this);
}

RenderSystem::~RenderSystem() { world_.RemoveModule(*this); }

void RenderSystem::OnLateUpdate() {
    float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Copy: a simulation step never changes liveness, but keep the walk safe anyway.
    const auto& sims = RenderRegistry::Get().simulated.items();
    for (size_t i = 0; i < sims.size(); ++i)
        if (impl_->InWorld(*sims[i])) sims[i]->Simulate(dt, udt);
}

namespace {
using ScreenshotRequest = std::function<void(const std::vector<uint8_t>&, int, int)>;
ScreenshotRequest& PendingScreenshot() {
    static ScreenshotRequest r;
    return r;
}
void AnswerScreenshot(bool drawn) {
    ScreenshotRequest done = std::move(PendingScreenshot());
    PendingScreenshot() = nullptr;
    if (!done) return;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (drawn) px = ReadScreenPixels(w, h);
    done(px, w, h);
}
}  // namespace

void RequestScreenshot(ScreenshotRequest done) { PendingScreenshot() = std::move(done); }

void RenderSystem::OnRender() {
    Impl& m = *impl_;
    m.stats = {};
    if (!drawScreen && !PendingScreenshot()) return;
    if (!m.EnsureGl()) {
        AnswerScreenshot(false);
        return;
    }
    m.cameras.clear();
    for (Camera* c : RenderRegistry::Get().cameras.items())
        if (m.InWorld(*c)) m.cameras.push_back(c);
    InsertionSort(m.cameras.begin(), m.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    int w = DrawableWidth(), h = DrawableHeight();
    const Platform* platform = Platform::GraphicsPlatform();
    const PixelRect view = platform ? platform->viewInDrawable() : PixelRect{0, 0, w, h};
    const int windowW = platform ? platform->windowDrawableWidth() : w;
    const int windowH = platform ? platform->windowDrawableHeight() : h;
    if (view.width != windowW || view.height != windowH) {
        if (!m.screenTarget || m.screenTarget->width() != w || m.screenTarget->height() != h)
            m.screenTarget = std::make_unique<RenderTexture>(w, h, 24, "letterboxed view");
    } else {
        m.screenTarget.reset();
    }
    bool anyScreen = std::any_of(m.cameras.begin(), m.cameras.end(), [](Camera* c) { return !c->targetTexture(); });
    // The scene goes through an off-screen target when the post effect runs or when the
    // quality preset draws the 3D scene at a lower resolution (the UI stays sharp).
    const RenderQuality& quality = RenderQuality::Current();
    bool usePost = m.post && quality.postEffect && PostChangesPicture(*m.post);
    float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    bool scaled = scale < 0.999f;
    int tw = std::max(1, static_cast<int>(float(w) * scale)), th = std::max(1, static_cast<int>(float(h) * scale));
    bool keepTarget = (m.post && quality.postEffect) || scaled;
    m.offscreen = (usePost || scaled) && anyScreen;
    if (keepTarget && anyScreen) {
        if (!m.postTarget || m.postTarget->width() != tw || m.postTarget->height() != th)
            m.postTarget = std::make_unique<RenderTexture>(tw, th, 24, "scene target");
    } else {
        m.postTarget.reset();
    }
    // Before anything of the frame is drawn: the warm-up leaves no pixel.
    m.Warm(kWarmBudget, m.offscreen ? tw : w, m.offscreen ? th : h);
    if (!anyScreen || m.offscreen) {
        // Nothing guaranteed to cover the screen (or the post pass reads a texture):
        // start from black rather than last frame.
        m.BindScreen();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (m.offscreen) {
            m.postTarget->Bind();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    bool shadowsDone = false;
    for (Camera* c : m.cameras) {
        bool screen = !c->targetTexture();
        m.RenderOne(*c, screen && !shadowsDone ? &m.cameras : nullptr);
        if (screen) shadowsDone = true;
    }
    if (m.offscreen) {
        if (usePost) {
            m.DrawPost();
        } else {
            // Scaled scene, no effect: stretch it onto the screen.
            m.postTarget->Bind();
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.screenTarget ? m.screenTarget->framebuffer() : 0);
            glBlitFramebuffer(0, 0, tw, th, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            m.BindScreen();
            m.stats.drawCalls += 1;
        }
    }
    // Hand the scene to the rasteriser's threads now, so they fill it while this thread
    // builds the UI's batches (otherwise they idle until the buffer swap).
    glFlush();
    m.DrawOverlayPass();
    if (m.screenTarget) {
        // The bars take the sky colour of the first camera that draws the screen, so the
        // view reads as a window onto the sky rather than a black frame.
        Color sky(0, 0, 0, 1);
        for (const Camera* c : m.cameras)
            if (!c->targetTexture() && c->clearFlags == CameraClearFlags::SolidColor) {
                sky = c->backgroundColor;
                break;
            }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, windowW, windowH);
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.screenTarget->framebuffer());
        glBlitFramebuffer(0, 0, w, h, view.x, view.y, view.x + w, view.y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        m.stats.drawCalls += 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    AnswerScreenshot(true);
    // The UI too: the runner presents the frame after the next frame's logic, and the
    // rasteriser fills it in the meantime.
    glFlush();
}

void RenderSystem::RenderCamera(Camera& camera) {
    Impl& m = *impl_;
    if (!m.EnsureGl()) return;
    bool saved = m.offscreen;
    m.offscreen = false;
    m.viewer.assign(1, &camera);
    m.RenderOne(camera, camera.targetTexture() ? nullptr : &m.viewer);
    m.offscreen = saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::SetPostEffect(std::shared_ptr<Material> material) { impl_->post = std::move(material); }
const std::shared_ptr<Material>& RenderSystem::postEffect() const { return impl_->post; }

void RenderSystem::DrawOverlays(Draw2D& draw) {
    // Copied so an overlay may unregister itself while drawing; kept to spare the heap.
    static std::vector<Overlay*> list;
    list = Overlays();
    InsertionSort(list.begin(), list.end(), [](Overlay* a, Overlay* b) { return a->Order() < b->Order(); });
    for (Overlay* o : list) {
        draw.SetClip({});
        o->DrawOverlay(draw);
    }
}

const RenderSystem::FrameStats& RenderSystem::stats() const { return impl_->stats; }
bool RenderSystem::hasGraphics() const { return gl::Available(); }

std::vector<uint8_t> ReadScreenPixels(int& width, int& height) {
    std::vector<uint8_t> px;
    width = height = 0;
    if (!gl::Available()) return px;
    // The whole window, bars included: what the player sees.
    const Platform* platform = Platform::GraphicsPlatform();
    width = platform ? platform->windowDrawableWidth() : DrawableWidth();
    height = platform ? platform->windowDrawableHeight() : DrawableHeight();
    px.resize(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + std::ptrdiff_t(size_t(y) * row), px.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         px.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row));
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

bool SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadScreenPixels(w, h);
    if (px.empty()) {
        Log::Warning("screenshot '" + path + "' not written: there is no GL context (run with a window or offscreen)");
        return false;
    }
    std::vector<uint8_t> png = EncodePng(px, w, h);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        Log::Warning("screenshot '" + path + "' could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
