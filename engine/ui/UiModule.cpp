/*
 * Lays out the UI canvases, draws them and sends pointer events to their handlers. Layout sorts
 * the root canvases, and Walk flattens each tree into entries_ in painting order. Draw goes
 * through that list forwards and Raycast backwards, so what is painted last is hit first. OnUpdate
 * lays out before it handles the frame's events, and Draw lays out again for the size of its
 * target. Hover, press and selection are kept between events, and HandlePointer compares each new
 * hit with them to choose which handler methods to call.
 */
#include "engine/ui/UiModule.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/InsertionSort.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

enum class UiRole : uint8_t { None,
                              Rect,
                              Group,
                              Graphic };

// What the layout walk does with a component, found once per concrete type: three
// dynamic_casts on every component of every UI node each frame were a tenth of a
// headless frame.
UiRole CastRole(Component& c) {
    return dynamic_cast<RectTransform*>(&c) ? UiRole::Rect
           : dynamic_cast<CanvasGroup*>(&c) ? UiRole::Group
           : dynamic_cast<Graphic*>(&c)     ? UiRole::Graphic
                                            : UiRole::None;
}

// Kept in a hash table: a race's UI holds dozens of component types, and a list walked
// for each component of each node was most of the layout walk. The table is a fixed
// array (open addressing), so a type first laid out mid-race takes nothing from the
// heap; were it ever full, the casts are asked each time.
UiRole RoleOf(Component& c) {
    struct Slot {
        const std::type_info* type = nullptr;
        UiRole role = UiRole::None;
    };
    static constexpr size_t size = 1024;
    static std::array<Slot, size> known;
    const std::type_info* type = &typeid(c);
    // The address of the type's type_info is the key, and this is only the slot where probing
    // starts. The shift drops low bits that alignment tends to make equal.
    size_t at = static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull % size);
    for (size_t probe = 0; probe < size; ++probe, at = (at + 1) % size) {
        Slot& s = known[at];
        if (s.type == type) return s.role;
        // A slot taken by another type sends the probe on, from 1023 round to 0. Slots are not
        // emptied again, so the first free one proves the type is new.
        if (s.type) continue;
        // None is stored as well, so a component of no interest to the layout is not cast again.
        s = {type, CastRole(c)};
        return s.role;
    }
    return CastRole(c);
}

}  // namespace

UiModule::UiModule(bool registerOverlay, int overlayOrder) {
    entries_.reserve(512);  // a race's screens lay out about 130 graphics
    // The hook is filled in before it is registered, so the overlay list gets it with its owner
    // and order set.
    hook_.owner = this;
    hook_.order = overlayOrder;
    if (registerOverlay) {
        AddOverlay(hook_);
        registered_ = true;
    }
}

UiModule::~UiModule() {
    if (registered_) RemoveOverlay(hook_);
}

// A size of zero or less returns that axis to the automatic choice in drawableWidth and
// drawableHeight.
void UiModule::SetDrawableSize(int width, int height) {
    fixedWidth_ = width;
    fixedHeight_ = height;
}

// A fixed size comes first, then that of the last Draw, then the window's, which serves a layout
// made before anything was drawn.
int UiModule::drawableWidth() const {
    if (fixedWidth_ > 0) return fixedWidth_;
    if (drawWidth_ > 0) return drawWidth_;
    return Input::screenWidth();
}

int UiModule::drawableHeight() const {
    if (fixedHeight_ > 0) return fixedHeight_;
    if (drawHeight_ > 0) return drawHeight_;
    return Input::screenHeight();
}

void UiModule::OnUpdate() {
    // Pointer events must be tested against this frame's rectangles. The entries are not rebuilt
    // between events, so something a handler adds can be hit only after the next layout.
    Layout();
    for (const InputEvent& e : Input::events())
        if (e.kind == InputEvent::Kind::Pointer) HandlePointer(e.phase, e.position);
}

void UiModule::Layout() {
    canvases_.clear();
    for (Canvas* c : Canvas::Roots()) {
        Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: drawn by its root
        canvases_.push_back(c);
    }
    // A lower sortingOrder is painted earlier and so lies underneath.
    InsertionSort(canvases_.begin(), canvases_.end(),
                  [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    entries_.clear();
    int w = drawableWidth(), h = drawableHeight();
    for (Canvas* c : canvases_) {
        c->Resize(w, h);
        // A canvas placed under a RectTransform is laid out in that rectangle; otherwise it gets a
        // default one.
        Rect outer;
        if (Transform* parent = c->transform().parent())
            if (auto* r = parent->gameObject().GetComponent<RectTransform>()) outer = r->rect();
        Walk(c->transform(), *c, outer, 1.0f, true, true);
    }
}

void UiModule::Walk(Transform& t, Canvas& canvas, const Rect& parentRect, float alpha, bool interactable,
                    bool blocks) {
    // The alpha and flags are passed by value, so a group changes its own node and the nodes below
    // it but not its siblings. Returning on an inactive node leaves out its whole subtree.
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    Graphic* graphics[4];
    int graphicCount = 0;
    // What the children lay out in: this node's rectangle (none without one).
    Rect own;
    for (auto& c : go.components()) {
        Component* comp = c.get();
        switch (RoleOf(*comp)) {
            case UiRole::Rect: {
                auto* r = static_cast<RectTransform*>(comp);
                r->ApplyIn(parentRect);
                own = r->RectIn(parentRect);
                break;
            }
            case UiRole::Group: {
                auto* g = static_cast<CanvasGroup*>(comp);
                if (g->enabled()) {
                    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A flag turned off higher
                    // up cannot be turned on again below.
                    alpha *= g->alpha;
                    interactable = interactable && g->interactable;
                    blocks = blocks && g->blocksRaycasts;
                }
                break;
            }
            case UiRole::Graphic:
                // Graphics are held back until all components are seen, so a CanvasGroup listed
                // after an image on the same node still applies to it. A node gives at most four.
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(comp);
                break;
            case UiRole::None: break;
        }
    }
    for (int i = 0; i < graphicCount; ++i)
        if (graphics[i]->enabled()) entries_.push_back({graphics[i], &canvas, alpha, interactable, blocks});
    // Children come after their parent's graphics in the list, so they are painted over it and hit
    // before it.
    for (Transform* child : t.children()) Walk(*child, canvas, own, alpha, interactable, blocks);
}

// Window and drawable may differ in size: with a window 540 wide and a drawable of 1080, x 100
// becomes 200. A window size of zero leaves the value unscaled.
Vector2 UiModule::ToDrawable(Vector2 p) const {
    float sx = Input::screenWidth() > 0 ? float(drawableWidth()) / float(Input::screenWidth()) : 1.0f;
    float sy = Input::screenHeight() > 0 ? float(drawableHeight()) / float(Input::screenHeight()) : 1.0f;
    return {p.x * sx, p.y * sy};
}

// Climbs from the hit object to the canvas object, that one included, and stops at the first with
// an active handler. This is how a press on a label reaches the button around it.
GameObject* UiModule::Receiver(GameObject& hit, Canvas& canvas) {
    for (Transform* t = &hit.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return &t->gameObject();
        if (t == &canvas.transform()) break;
    }
    return nullptr;
}

GameObject* UiModule::Raycast(Vector2 windowPixels, GameObject** rawTarget) {
    if (rawTarget) *rawTarget = nullptr;
    Vector2 d = ToDrawable(windowPixels);
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        // Entries date from the last layout, so the active state is checked again in case a
        // handler has changed it since.
        if (!e.blocks || !e.graphic->raycastTarget || !e.graphic->isActiveAndEnabled()) continue;
        if (!e.graphic->Contains(e.canvas->ScreenToCanvasWorld(d))) continue;
        GameObject& hit = e.graphic->gameObject();
        if (rawTarget) *rawTarget = &hit;
        // A non-interactable group swallows the pointer: nothing below gets it either.
        return e.interactable ? Receiver(hit, *e.canvas) : nullptr;
    }
    return nullptr;
}

void UiModule::Send(GameObject* target, void (IPointerHandler::*method)(PointerEventData&), PointerEventData& data) {
    // Callers pass null for "nothing there", so they need no check of their own.
    if (!target) return;
    handlers_.clear();
    for (auto& c : target->components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<IPointerHandler*>(c.get())) handlers_.push_back(h);
    // Handlers may change the list through the scene; walk a copy by index.
    for (size_t i = 0; i < handlers_.size(); ++i) (handlers_[i]->*method)(data);
}

void UiModule::SetHovered(GameObject* receiver, PointerEventData& data) {
    if (receiver == hovered_) return;
    // The new state is stored before any handler runs. Exit goes out before Enter, and
    // pointerEnter names the object being left during the first and the one being entered during
    // the second.
    GameObject* old = hovered_;
    hovered_ = receiver;
    data.pointerEnter = old;
    Send(old, &IPointerHandler::OnPointerExit, data);
    data.pointerEnter = receiver;
    Send(receiver, &IPointerHandler::OnPointerEnter, data);
}

void UiModule::HandlePointer(PointerPhase phase, Vector2 windowPixels) {
    // A second down while held (key repeat of the space bar) or an up without a press
    // changes nothing, as for engine::Input's own flags.
    if ((phase == PointerPhase::Down && held_) || (phase == PointerPhase::Up && !held_)) return;
    PointerEventData data;
    data.position = windowPixels;
    // Ignored events have returned above, so the delta runs from the last event that was handled.
    data.delta = windowPixels - last_;
    last_ = windowPixels;
    GameObject* raw = nullptr;
    GameObject* under = Raycast(windowPixels, &raw);
    data.rawTarget = raw;

    switch (phase) {
        case PointerPhase::Down: {
            held_ = true;
            pressPosition_ = windowPixels;
            data.pressed = true;
            data.pressPosition = windowPixels;
            // Hover is brought up to date before the press, so a touch with no earlier move still
            // gives Enter before Down.
            SetHovered(under, data);
            pressed_ = under;
            data.pointerPress = under;
            data.pointerEnter = under;
            Send(under, &IPointerHandler::OnPointerDown, data);
            // A press on nothing has a null receiver, which clears the selection and sends only
            // OnDeselect.
            if (under != selected_) {
                GameObject* old = selected_;
                selected_ = under;
                Send(old, &IPointerHandler::OnDeselect, data);
                Send(under, &IPointerHandler::OnSelect, data);
            }
            break;
        }
        case PointerPhase::Up: {
            held_ = false;
            data.pressed = false;
            data.pressPosition = pressPosition_;
            SetHovered(under, data);
            // The press is cleared before OnPointerUp and OnPointerClick run, with a local copy
            // kept for them. The pressed object gets Up wherever the pointer is, but Click only if
            // still under it: press on A and release on B gives A an Up and no click.
            GameObject* press = pressed_;
            pressed_ = nullptr;
            data.pointerPress = press;
            data.pointerEnter = under;
            data.eligibleForClick = press && press == under;
            Send(press, &IPointerHandler::OnPointerUp, data);
            if (data.eligibleForClick) Send(press, &IPointerHandler::OnPointerClick, data);
            break;
        }
        case PointerPhase::Move:
        default: {
            data.pressed = held_;
            data.pressPosition = pressPosition_;
            SetHovered(under, data);
            data.pointerPress = pressed_;
            data.pointerEnter = under;
            // While a press is held, moves go to the pressed object, so a drag goes on outside its
            // rectangle. Hover still follows the pointer.
            Send(held_ && pressed_ ? pressed_ : under, &IPointerHandler::OnPointerMove, data);
            break;
        }
    }
}

// Hands the gathered triangles to the draw call in one piece. Clearing keeps the vectors' room for
// the next batch.
void UiModule::Flush(Draw2D& draw) {
    if (!batchIndices_.empty())
        draw.Triangles(batchTexture_, batchVertices_.data(), batchVertices_.size(), batchIndices_.data(),
                       batchIndices_.size(), batchAlphaOnly_);
    batchVertices_.clear();
    batchIndices_.clear();
}

void UiModule::Draw(Draw2D& draw) {
    // The size is stored before Layout, which reads it through drawableWidth and drawableHeight.
    drawWidth_ = draw.width();
    drawHeight_ = draw.height();
    Layout();
    graphicsDrawn_ = 0;
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
    batchAlphaOnly_ = false;
    float height = float(drawableHeight());
    for (const Entry& e : entries_) {
        Graphic& g = *e.graphic;
        // Invisible graphics cost no mesh, but they stay in entries_, so a fully transparent one
        // can still take the pointer.
        if (e.alpha <= 0.0f || g.color.a <= 0.0f) continue;
        mesh_.Clear();
        g.Populate(mesh_, UiDrawContext{e.canvas->scaleFactor()});
        if (mesh_.indices.empty()) continue;
        // The order matters: Populate may add glyphs to a font's atlas, so the texture is prepared
        // and fetched only after it.
        g.PrepareTexture();
        const Texture* tex = g.mainTexture();
        bool alphaOnly = g.alphaOnly();
        // Only neighbours in painting order are joined, so batching does not change what covers
        // what. Indices have 16 bits, so a batch stops at 65535 vertices and its highest index is
        // 65534.
        if (tex != batchTexture_ || alphaOnly != batchAlphaOnly_ ||
            batchVertices_.size() + mesh_.vertices.size() > 65535) {
            Flush(draw);
            batchTexture_ = tex;
            batchAlphaOnly_ = alphaOnly;
        }
        const Matrix4& m = g.transform().localToWorldMatrix();
        uint16_t base = uint16_t(batchVertices_.size());
        for (const Vertex2D& v : mesh_.vertices) {
            Vector4 w = m * Vector4(v.position.x, v.position.y, 0.0f, 1.0f);
            Color c = v.color;
            c.a *= e.alpha;
            // The canvas counts y upwards and the target downwards: at height 1920, y 1900 becomes
            // 20. The alpha from the groups is applied here, to a copy of the vertex colour.
            batchVertices_.push_back({Vector2(w.x, height - w.y), v.uv, c});
        }
        // Mesh indices start at zero for each graphic, so they are moved to its place in the
        // batch: index 3 with base 40 becomes 43.
        for (uint16_t i : mesh_.indices) batchIndices_.push_back(uint16_t(base + i));
        ++graphicsDrawn_;
    }
    // The loop flushes only when a new batch begins, so the last one is still waiting here.
    Flush(draw);
}

}  // namespace engine
