/*
 * Gives UI tests a world with a canvas of known size, plus a rectangle comparison within a
 * tolerance. The size reaches the input state and the UI module before the canvas is made, and one
 * layout pass runs last, so a test starts from a laid-out root.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Ui.hpp"

namespace uitest {

// A world with one canvas laid out for a drawable of the given size.
struct UiScene {
    engine::World world;
    engine::UiModule ui{false};
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;

    explicit UiScene(int width = 1080, int height = 1920) {
        // Input is static and outlives a scene, so what an earlier test left there is dropped
        // before the new size is set.
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        ui.SetDrawableSize(width, height);
        root = &engine::RectTransform::Create("Canvas");
        canvas = &root->gameObject().AddComponent<engine::Canvas>();
        world.AddModule(ui);
        ui.Layout();
    }

    engine::RectTransform& Add(const char* name, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                               engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size,
                               engine::RectTransform* parent = nullptr) {
        // No layout runs in this helper.
        auto& r = engine::RectTransform::Create(name, &(parent ? parent : root)->transform());
        r.Set(anchorMin, anchorMax, pivot, position, size);
        return r;
    }
};

inline void ExpectRect(const engine::Rect& r, float x, float y, float w, float h, float tol = 0.01f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

}  // namespace uitest
