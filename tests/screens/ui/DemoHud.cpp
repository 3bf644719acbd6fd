/*
 * Builds a sample HUD as a tree of RectTransform nodes under a fresh canvas and returns raw
 * pointers to the parts that tests measure or click. Each visible node goes through the same
 * steps: Node places it under its parent, then AddImage or AddText gives it something to draw.
 * Pointer input is off for those by default, so a press lands on the button, which turns it back
 * on, or else on the clear full-screen layer. The returned pointers own nothing and are good only
 * while the created objects live.
 */
#include "DemoHud.hpp"

namespace uiscreen {

using namespace engine;

namespace {

const Color kOutline{0.16f, 0.12f, 0.30f, 1.0f};
const Color kGold{1.0f, 0.83f, 0.16f, 1.0f};

// A null atlas yields a null sprite, which AddImage answers with its fallback colour.
std::shared_ptr<Sprite> Find(SpriteAtlas* atlas, const char* name) { return atlas ? atlas->Find(name) : nullptr; }

// Where both anchors meet, size is the node's own size; where they span the parent, it is added to
// the parent's, so negative values inset the node.
RectTransform& Node(const char* name, RectTransform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    auto& r = RectTransform::Create(name, &parent.transform());
    r.Set(anchorMin, anchorMax, pivot, position, size);
    return r;
}

// With a sprite the tint is white, so its own colours show unchanged; the fallback only colours a
// plain image.
Image& AddImage(RectTransform& r, SpriteAtlas* atlas, const char* sprite, Color fallback, bool sliced = false) {
    auto& img = r.gameObject().AddComponent<Image>();
    img.sprite = Find(atlas, sprite);
    img.color = img.sprite ? Color::White() : fallback;
    if (sliced) img.type = ImageType::Sliced;
    img.raycastTarget = false;
    return img;
}

Text& AddText(RectTransform& r, const char* value, float size, Color color = Color::White()) {
    auto& t = r.gameObject().AddComponent<Text>();
    t.SetText(value);
    t.fontSize = size;
    t.color = color;
    // Outline and shadow grow with the font, so at size 92 both measure 7.36.
    t.outlineWidth = size * 0.08f;
    t.outlineColor = kOutline;
    t.shadowOffset = {0, -size * 0.08f};
    t.shadowColor = Color(0.10f, 0.06f, 0.22f, 0.55f);
    t.raycastTarget = false;
    return t;
}

}  // namespace

// The label moves relative to where it is, so each press must be matched by one OnPointerUp, which
// adds the same 8 back.
void PillButton::OnPointerDown(PointerEventData&) {
    if (auto* img = GetComponent<Image>()) img->overrideSprite = pressed;
    if (label) label->SetAnchoredPosition(label->anchoredPosition() + Vector2(0, -8));
}

void PillButton::OnPointerUp(PointerEventData&) {
    if (auto* img = GetComponent<Image>()) img->overrideSprite = nullptr;
    if (label) label->SetAnchoredPosition(label->anchoredPosition() + Vector2(0, 8));
}

DemoHud BuildDemoHud(SpriteAtlas* atlas) {
    DemoHud hud;
    auto& root = RectTransform::Create("Canvas");
    root.gameObject().AddComponent<Canvas>();
    hud.root = &root;

    // Everything no button takes: the hold-to-vault layer.
    hud.layer = &Node("InputLayer", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // This image skips AddImage and so keeps its default raycast setting; clear colour leaves the
    // layer unseen while pointers can still hit it.
    hud.layer->gameObject().AddComponent<Image>().color = Color::Clear();
    hud.layerCounter = &hud.layer->gameObject().AddComponent<PointerCounter>();

    // Top: level and course progress.
    hud.title = &Node("Level", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -215}, {700, 110});
    AddText(*hud.title, "LEVEL <color=#FFD21F>12</color>", 92);
    hud.barBack = &Node("ProgressBack", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -340}, {640, 64});
    AddImage(*hud.barBack, atlas, "bar.back", Color(0.18f, 0.16f, 0.35f, 0.9f), true);
    // The -16 leaves a rim of 8 on each side: in a 640 by 64 back the fill is 624 by 48.
    hud.barFill = &Node("ProgressFill", *hud.barBack, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16});
    auto& fill = AddImage(*hud.barFill, atlas, "bar.fill", Color(1.0f, 0.66f, 0.12f, 1), true);
    fill.fillAmount = hud.fill;

    // Place on the left, coins on the right.
    auto& place = Node("Place", root, {0, 1}, {0, 1}, {0, 1}, {50, -40}, {260, 160});
    auto& placeText = AddText(place, "2<size=70>nd</size>", 130);
    placeText.alignment = HorizontalAlignment::Left;
    hud.coins = &Node("Coins", root, {1, 1}, {1, 1}, {1, 1}, {-40, -66}, {300, 104});
    auto& coinBack = AddImage(*hud.coins, atlas, "panel.dark", Color(0.1f, 0.1f, 0.25f, 0.6f), true);
    coinBack.pixelsPerUnitMultiplier = 1.6f;
    coinBack.color = Color(1, 1, 1, 0.85f);
    auto& coinIcon = Node("Icon", *hud.coins, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {8, 0}, {120, 120});
    AddImage(coinIcon, atlas, "icon.coin", kGold);
    // The text is 300 - 100 = 200 wide and shifted 40 right, so it spans 90 to 290 of the panel.
    // The icon ends at 8 + 60 = 68, so the two do not overlap.
    auto& coinText = Node("Amount", *hud.coins, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 2}, {-100, 0});
    AddText(coinText, "1,250", 66, kGold).alignment = HorizontalAlignment::Center;

    // A perfect banner across the middle.
    auto& banner = Node("Banner", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {760, 190});
    AddImage(banner, atlas, "banner.ribbon", Color(0.95f, 0.25f, 0.45f, 1), true);
    auto& bannerText = Node("Text", banner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 18}, {-200, -40});
    AddText(bannerText, "PERFECT x3", 86);

    // Hint and the button near the bottom.
    auto& hint = Node("Hint", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 470}, {860, 180});
    auto& hintText = AddText(hint, "Hold to plant the pole,\nlet go to <color=#FFD21F><b>vault</b></color>!", 60);
    hintText.lineSpacing = 0.95f;
    hud.button = &Node("PlayButton", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 190}, {560, 190});
    auto& buttonImage = AddImage(*hud.button, atlas, "button.green", Color(0.3f, 0.8f, 0.3f, 1), true);
    // AddImage switched this off; without it presses would pass the button by and go to the layer.
    buttonImage.raycastTarget = true;
    hud.buttonHandler = &hud.button->gameObject().AddComponent<PillButton>();
    hud.buttonHandler->normal = buttonImage.sprite;
    // Without an atlas this is null, so a press changes no sprite and only the label moves.
    hud.buttonHandler->pressed = Find(atlas, "button.green.pressed");
    auto& label = Node("Label", *hud.button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {0, 0});
    auto& labelText = AddText(label, "PLAY", 96);
    labelText.outlineColor = Color(0.08f, 0.36f, 0.10f, 1);
    labelText.shadowColor = Color(0.05f, 0.25f, 0.06f, 0.6f);
    hud.buttonHandler->label = &label;
    return hud;
}

}  // namespace uiscreen
