#pragma once
// engine/ui: the game's UI canvas.
//   Canvas         root of a UI tree; reference resolution 1080x1920 scaled to the window
//   RectTransform  anchors, pivot, size, anchored position; drives the object's Transform
//   Image          sprites (simple, 9-sliced, filled horizontal/vertical/radial), colour
//   RawImage       a texture through a uv rectangle (scrolling patterns, render textures)
//   Text           FreeType + HarfBuzz text with rich text, outline, shadow, best fit
//   CanvasGroup    alpha, interactable and raycast blocking for a subtree
//   UiModule       layout, pointer routing (IPointerHandler) and drawing as an overlay
//   SpriteAtlas    the build's sprite atlas, sprites found by name
// Depends on engine/core, engine/render (Texture, Draw2D only), FreeType, HarfBuzz.
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
