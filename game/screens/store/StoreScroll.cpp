/*
 * Turns presses of the pointer into sideways drags of the content node. Update moves through three
 * states: a press inside the area starts tracking, enough movement starts the drag, and release
 * ends both. Listeners are told of the drag's start and end, while WasDragged answers whether a
 * tap should be ignored.
 */
#include "game/screens/store/StoreScroll.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace vantor::application::screens {

void StoreScroll::VisitFields(engine::FieldVisitor& v) {
    Node::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "content", content);
}

// The release frame still counts, so the answer is the same whether it is asked before or after
// Update has ended the drag.
bool StoreScroll::WasDragged() const { return dragging_ || releasedFrame_ == engine::Time::frameCount(); }

float StoreScroll::PixelsPerUnit() const {
    float s = transform().lossyScale().x;
    // A scale of nearly zero falls back to 1, because Update divides by the result.
    return s > 1e-6f ? s : 1.0f;
}

bool StoreScroll::Inside(const engine::Vector2& p) const {
    auto* r = rect();
    if (!r) return true;
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    // Window pixels have their origin at the top left; the canvas at the bottom left.
    float y = float(engine::Input::screenHeight()) - p.y;
    return p.x >= c[0].x && p.x <= c[2].x && y >= c[0].y && y <= c[2].y;
}

void StoreScroll::Update() {
    using engine::Input;
    if (Input::GetPointerDown() && Inside(Input::pointerPosition())) {
        tracking_ = true;
        dragging_ = false;
        pressX_ = Input::pointerPosition().x;
    }
    if (!tracking_) return;
    float dx = (Input::pointerPosition().x - pressX_) / PixelsPerUnit();
    if (Input::GetPointer() && !dragging_ && std::abs(dx) > dragThreshold) {
        dragging_ = true;
        // Runs over a copy, so a listener may add or clear listeners while it is being called.
        for (auto& c : std::vector<Callback>(OnDragBegan)) c();
        // The pages pick up from wherever they are, a settling move included.
        contentX_ = content ? content->GetPositionX() - dx : 0.0f;
    }
    // With content at -100 and dx at 15 when the drag starts, contentX_ is -115, so the first
    // write gives -100 again and the pages do not jump by the threshold.
    if (dragging_ && content) content->SetPositionX(contentX_ + dx);
    if (!Input::GetPointer() || Input::GetPointerUp()) {
        tracking_ = false;
        if (dragging_) {
            dragging_ = false;
            releasedFrame_ = engine::Time::frameCount();
            for (auto& c : std::vector<Callback>(OnDragEnded)) c();
        }
    }
}

void StoreScroll::OnDisable() {
    Node::OnDisable();
    // Remembered before the flags are cleared, so a drag cut short still reports its end to the
    // listeners.
    bool was = dragging_;
    tracking_ = dragging_ = false;
    if (was)
        for (auto& c : std::vector<Callback>(OnDragEnded)) c();
}

}  // namespace vantor::application::screens
