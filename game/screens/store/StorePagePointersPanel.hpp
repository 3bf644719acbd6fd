#pragma once
// The dots under the store's pages: one per page, the current one bright and larger.
#include <string>
#include <vector>

#include "engine/math/Math.hpp"
#include "framework/entities/Node.hpp"

namespace vantor::application::screens {

class StorePagePointer : public framework::Node {
public:
    static constexpr float animationTime = 0.2f;
    static constexpr float finishScale = 1.2f;
    static constexpr const char* tweenName = "pointer.activation";

    std::string_view TypeName() const override { return "Vantor.Application.Screens.StorePagePointer"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void OnCreate() override;

    // Authored.
    engine::Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color inactiveColor{1.0f, 1.0f, 1.0f, 0.4f};
    bool isActivated = false;
    // Taken when created.
    framework::Node* myImage = nullptr;

    void SetActivation(bool activate);
    void ActivatePointer(bool animate);
    void DeactivatePointer(bool animate);

private:
    void Tween(float from, float to, bool animate);
};

class StorePagePointersPanel : public framework::Node {
public:
    static constexpr float pointersIndent = 80.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Screens.StorePagePointersPanel"; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored: the first pointer, and the template it and its copies are made from.
    StorePagePointer* pointer = nullptr;
    std::string pointerTemplate = "Store/store.page.pointer";
    std::vector<StorePagePointer*> pointers;

    void Initialize(int pageCount);
    void SortPointers();
    void PageSwitched(int currentPage);
};

}  // namespace vantor::application::screens
