#pragma once
#include <functional>
// engine/render: the GL renderer (OpenGL 3.3 core or ES 3.0 through libepoxy).
//
// Features: procedural flat-shaded meshes and composite model files; shared,
// instanced and per-renderer materials; hemisphere ambient, one directional light
// with a shadow map read by one filtered lookup, eight point lights, fog from global
// shader values; cameras by depth into viewports or render textures; mesh, skinned mesh, particle,
// trail and line renderers; one full-screen post effect; 2D overlays (the UI) drawn
// last through Draw2D; PNG screenshots of the frame.
//
// Batching: opaque mesh renderers that share mesh and material are one instanced
// draw call, whatever their transforms and property-block colours; in the shadow map's
// depth pass, whatever their materials, and a mesh's parts are drawn there as one.
//
// Shader variants: every shared material is drawn once out of sight (a triangle with
// no area) in each program variant a frame may pick for it, a few milliseconds a frame
// once loading has gone quiet, so a software rasteriser compiles them on the loading
// screen instead of on the race frame that first shows the material.
//
// Without a GL context (plain headless runs) nothing is drawn, but particles and
// trails still simulate and every component keeps its bounds.
//
// Dependencies: engine/core, engine/platform (the context), engine/io (data files), libepoxy, stb.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Module.hpp"
#include "engine/render/Draw2D.hpp"

namespace engine {

class World;
class Camera;
class Material;

class RenderSystem : public Module {
public:
    // Adds itself to the world's modules; removes itself when destroyed, so it must go
    // before the world does.
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    int Order() const override { return 1000; }
    // False skips drawing the screen (a headless picture run draws only the frames it
    // keeps); a requested screenshot is still drawn. Simulation goes on either way.
    bool drawScreen = true;
    void OnLateUpdate() override;
    void OnRender() override;

    // One camera now, into its target texture (or the screen).
    void RenderCamera(Camera& camera);

    // The full-screen pass run after the screen cameras and before the overlays; a
    // material of the "Hidden/Custom/ScreenHole" shader, or null for none.
    void SetPostEffect(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& postEffect() const;

    // Calls every registered overlay in order with `draw` (tests record with it).
    static void DrawOverlays(Draw2D& draw);

    struct FrameStats {
        int drawCalls = 0;  // everything: shadows, scene, post effect, overlays
        int sceneDrawCalls = 0;
        int shadowDrawCalls = 0;
        int overlayDrawCalls = 0;
        int instances = 0;  // mesh instances drawn in camera passes
        int triangles = 0;
        int cameras = 0;
    };
    // Figures of the last rendered frame.
    const FrameStats& stats() const;
    bool hasGraphics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    World& world_;
};

// Writes what was just drawn to the screen (the default framebuffer, before it is
// presented) as a PNG. False, with a warning, without GL or when the file cannot be
// written.
bool SaveScreenshot(const std::string& path);
// Hands the next rendered frame's pixels (RGBA rows, top first, the whole window) to
// `done` once it is drawn, before anything later is drawn over it; empty pixels without
// GL. One request at a time; a newer one replaces it.
void RequestScreenshot(std::function<void(const std::vector<uint8_t>& rgba, int width, int height)> done);
// The screen's pixels as RGBA rows, top row first; empty without GL.
std::vector<uint8_t> ReadScreenPixels(int& width, int& height);

}  // namespace engine
