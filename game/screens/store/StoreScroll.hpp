#pragma once
// The swipe area of the store's pages. A press anywhere on it that then moves sideways
// more than a few units becomes a drag: the pages follow the finger, and whoever listens
// hears when the drag began and ended. A press that became a drag is not a tap, so the
// tile under the finger ignores its release (WasDragged).
//
// It reads the one pointer itself: tiles are buttons and take the press, so the drag
// can never be routed to the area behind them.
#include <functional>
#include <vector>

#include "framework/entities/Node.hpp"

namespace vantor::application::screens {

class StoreScroll : public framework::Node {
public:
    using Callback = std::function<void()>;
    static constexpr float dragThreshold = 12.0f;  // layout units

    std::string_view TypeName() const override { return "Vantor.Application.Screens.StoreScroll"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored: what moves with the finger.
    framework::Node* content = nullptr;

    void AddOnDragBegan(Callback c) { OnDragBegan.push_back(std::move(c)); }
    void AddOnDragEnded(Callback c) { OnDragEnded.push_back(std::move(c)); }
    void RemoveAllListeners() {
        OnDragBegan.clear();
        OnDragEnded.clear();
    }
    std::vector<Callback> OnDragBegan, OnDragEnded;

    bool isDragging() const { return dragging_; }
    // This frame's release ended a drag (or a drag is on): taps are off.
    bool WasDragged() const;

    void Update() override;

protected:
    void OnDisable() override;

private:
    bool Inside(const engine::Vector2& windowPoint) const;
    float PixelsPerUnit() const;
    bool tracking_ = false, dragging_ = false;
    float pressX_ = 0.0f, contentX_ = 0.0f;
    int64_t releasedFrame_ = -1;
};

}  // namespace vantor::application::screens
