#pragma once
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Module.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/UiMesh.hpp"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Transform;
struct Rect;

// Runs the UI each frame: in the update phase (after behaviours' Update, before the
// tweens) it lays every canvas out and routes this frame's pointer events; as a
// render overlay it lays out again (late changes count) and draws every canvas in
// hierarchy order through Draw2D.
class UiModule : public Module {
public:
    // `registerOverlay` false keeps it off the renderer (logic tests).
    explicit UiModule(bool registerOverlay = true, int overlayOrder = 100);
    ~UiModule() override;
    UiModule(const UiModule&) = delete;
    UiModule& operator=(const UiModule&) = delete;

    int Order() const override { return -100; }
    void OnUpdate() override;

    // The drawable size layouts and pointers use until a frame is drawn (then the
    // renderer's size wins); by default the window size of engine::Input.
    void SetDrawableSize(int width, int height);
    int drawableWidth() const;
    int drawableHeight() const;

    // Lays every canvas out and lists what it draws.
    void Layout();
    // One pointer event in window pixels (OnUpdate feeds engine::Input's events here).
    void HandlePointer(PointerPhase phase, Vector2 windowPixels);
    // The receiver under a window pixel (null when nothing takes it) and the topmost
    // raycast target hit.
    GameObject* Raycast(Vector2 windowPixels, GameObject** rawTarget = nullptr);
    // Draws every canvas; the overlay calls it.
    void Draw(Draw2D& draw);

    GameObject* pressedObject() const { return pressed_; }
    GameObject* hoveredObject() const { return hovered_; }
    GameObject* selectedObject() const { return selected_; }
    // Graphics drawn in the last Draw.
    int graphicsDrawn() const { return graphicsDrawn_; }

private:
    struct Entry {
        Graphic* graphic;
        Canvas* canvas;
        float alpha;
        bool interactable;
        bool blocks;
    };
    struct Hook : Overlay {
        UiModule* owner = nullptr;
        int order = 100;
        int Order() const override { return order; }
        void DrawOverlay(Draw2D& draw) override { owner->Draw(draw); }
    };

    void Walk(Transform& t, Canvas& canvas, const Rect& parentRect, float alpha, bool interactable, bool blocks);
    Vector2 ToDrawable(Vector2 windowPixels) const;
    GameObject* Receiver(GameObject& hit, Canvas& canvas);
    void Send(GameObject* target, void (IPointerHandler::*method)(PointerEventData&), PointerEventData& data);
    void SetHovered(GameObject* receiver, PointerEventData& data);
    void Flush(Draw2D& draw);

    Hook hook_;
    bool registered_ = false;
    int fixedWidth_ = 0, fixedHeight_ = 0;
    int drawWidth_ = 0, drawHeight_ = 0;

    std::vector<Canvas*> canvases_;
    std::vector<Entry> entries_;
    std::vector<IPointerHandler*> handlers_;

    GameObject* pressed_ = nullptr;
    GameObject* hovered_ = nullptr;
    GameObject* selected_ = nullptr;
    bool held_ = false;
    Vector2 last_{0.0f}, pressPosition_{0.0f};

    UiMesh mesh_;
    std::vector<Vertex2D> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    const Texture* batchTexture_ = nullptr;
    bool batchAlphaOnly_ = false;
    int graphicsDrawn_ = 0;
};

}  // namespace engine
