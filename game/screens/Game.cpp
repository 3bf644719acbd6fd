/*
 * Drives the display laid over the race. Events start short tween effects: a flash, the perfect
 * banner, the label for collected coins, a key flying to its bar. Update handles what changes with
 * time: it keeps the label beside the racer, tells the camera how low the top row reaches, and
 * refreshes the tutorial and the place. It compares with the last drawn values to avoid needless
 * work, so OnStartShowing clears them and calls it once. Two named tweens, the banner's timer and
 * its hide, let a new perfect call off an earlier ending.
 */
#include "game/screens/Game.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/managers/CameraManager.hpp"
#include "game/Events.hpp"
#include "game/entities/camera/CameraMain.hpp"
#include "game/entities/characters/AutoPlayer.hpp"
#include "game/entities/characters/Character.hpp"
#include "engine/core/Input.hpp"
#include "game/entities/characters/CharacterStates.hpp"
#include "game/entities/characters/Player.hpp"
#include "game/entities/ui/KeysProgressBar.hpp"
#include "game/entities/ui/TextPro.hpp"
#include "game/managers/KeysManager.hpp"
#include "game/managers/CharactersManager.hpp"
#include "game/managers/FormatManager.hpp"
#include "game/managers/LevelsManager.hpp"
#include "game/managers/SettingsManager.hpp"
#include "game/managers/StatesManager.hpp"
#include "game/managers/TutorialManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using engine::Vector3;
using managers::CharactersManager;
using managers::StatesManager;

void Game::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "defaultPanel", defaultPanel);
    engine::ReferenceComponent<entities::TextPro>(v, "perfectMoveText", perfectMoveText);
    engine::ReferenceComponent<framework::Node>(v, "splash", splash);
    engine::ReferenceComponent<framework::Node>(v, "perfectGlow", perfectGlow);
    engine::ReferenceComponent<framework::Node>(v, "collectedContainer", collectedContainer);
    engine::ReferenceComponent<framework::Node>(v, "collectedTextBackground", collectedTextBackground);
    engine::ReferenceComponent<framework::Text>(v, "collectedText", collectedText);
    engine::ReferenceComponent<entities::TextPro>(v, "placeText", placeText);
    engine::ReferenceComponent<entities::KeysProgressBar>(v, "keysProgressBar", keysProgressBar);
    v.Field("perfectTextColors", perfectTextColors);
    engine::ReferenceComponent<framework::Node>(v, "tutorialPanel", tutorialPanel);
}

void Game::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += framework::Method<&Game::OnStateChanged>(this);
    Events::CharacterDied += framework::Method<&Game::OnCharacterDied>(this);
    Events::CharacterHit += framework::Method<&Game::OnCharacterHit>(this);
    Events::PlayerPerfectSeriesChanged += framework::Method<&Game::OnPlayerPerfectSeriesChanged>(this);
    Events::CurrencyChanged += framework::Method<&Game::OnCurrencyChanged>(this);
    Events::KeyFlewToPlayer += framework::Method<&Game::OnKeyFlewToPlayer>(this);
}

void Game::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= framework::Method<&Game::OnStateChanged>(this);
    Events::CharacterDied -= framework::Method<&Game::OnCharacterDied>(this);
    Events::CharacterHit -= framework::Method<&Game::OnCharacterHit>(this);
    Events::PlayerPerfectSeriesChanged -= framework::Method<&Game::OnPlayerPerfectSeriesChanged>(this);
    Events::CurrencyChanged -= framework::Method<&Game::OnCurrencyChanged>(this);
    Events::KeyFlewToPlayer -= framework::Method<&Game::OnKeyFlewToPlayer>(this);
}

void Game::OnCreate() {
    Screen::OnCreate();
    if (collectedContainer) collectedRect = collectedContainer->GetComponent<engine::RectTransform>();
    if (collectedTextBackground) collectedLabelRect = collectedTextBackground->GetComponent<engine::RectTransform>();
    // A missing parent, path or Node component gives null, and the prompt code skips nulls, so a
    // layout without TutorialPrompt simply shows no prompt. The paths have to match the names in
    // the layout.
    auto child = [](engine::Transform* parent, const char* path) -> framework::Node* {
        engine::Transform* t = parent ? parent->Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<framework::Node>() : nullptr;
    };
    tutorialPrompt_ = child(&transform(), "TutorialPrompt");
    promptHold_ = child(&transform(), "TutorialPrompt/Hold");
    promptRelease_ = child(&transform(), "TutorialPrompt/Release");
    promptHands_[0] = child(&transform(), "TutorialPrompt/Hold/Hand");
    promptHands_[1] = child(&transform(), "TutorialPrompt/Release/Hand");
    // Taken before a tween has moved the hands; AnimatePrompt returns to these, so a hand stopped
    // mid-move doesn't drift from one prompt to the next.
    for (int i = 0; i < 2; ++i)
        if (promptHands_[i]) promptHandStarts_[i] = engine::Vector2(promptHands_[i]->GetPosition());
}

std::string Game::PlaceText(int place) { return std::to_string(place) + managers::FormatManager::Position(place); }

void Game::OnStateChanged() {
    if (StatesManager::currentState == StatesManager::State::Game) Show();
    else
        Hide();
}

void Game::OnStartShowing() {
    Screen::OnStartShowing();
    if (defaultPanel) defaultPanel->Activate();
    // The first level teaches the one control: hold before a gap, let go in the air.
    if (tutorialPanel) {
        if (managers::LevelsManager::GetCurrentLevel() == tutorialLevel) tutorialPanel->Activate();
        else
            tutorialPanel->Deactivate();
    }
    if (perfectMoveText) perfectMoveText->Deactivate();
    StopTween(autoPerfectDeactivationTweenName, false);
    if (keysProgressBar) {
        keysProgressBar->Activate();
        keysProgressBar->SetKeysCount(managers::KeysManager::keysCount, false, false, false);
    }
    if (splash) splash->SetFade(0.0f);
    if (perfectGlow) perfectGlow->SetFade(0.0f);
    if (collectedContainer) collectedContainer->Deactivate();
    // Marks the place and the prompt as not drawn, so the Update below writes both even if this
    // race starts with the values the last one ended on.
    shownPlace_ = -1;
    promptStep_ = -1;
    Update();
}

void Game::Update() {
    entities::Character* player = CharactersManager::GetPlayer();
    engine::RectTransform* screen = GetComponent<engine::RectTransform>();
    if (collectedContainer && collectedRect && player && collectedContainer->gameObject().activeSelf() &&
        framework::CameraManager::camera) {
        if (engine::Camera* cam = framework::CameraManager::camera->GetCamera()) {
            Vector3 vp = cam->WorldToViewportPoint(player->transform().position()) +
                         Vector3(0.0f, collectedViewportOffsetY, 0.0f);
            // A racer near the right edge still shows the whole label once it has slid out.
            const engine::RectTransform* label = collectedLabelRect;
            if (screen && label && label->sizeDelta().x > 0.0f) {
                engine::Rect all = screen->worldRect();
                // Both measure the same label, in world units and in its own, so their ratio is
                // the scale. A label 300 wide that measures 150 gives 0.5; if slide, label and
                // margin add up to 400, room is 200, and on a screen 1000 wide vp.x stays at 0.8
                // or below.
                float perUnit = label->worldRect().width / label->sizeDelta().x;
                float room = (collectedSlide + label->sizeDelta().x + collectedEdgeMargin) * perUnit;
                if (all.width > 0.0f) vp.x = std::min(vp.x, 1.0f - room / all.width);
            }
            // Both anchors on one point pin the box to the racer at whatever screen size. The
            // slide in OnCurrencyChanged moves the position relative to that point, so the two
            // don't disturb each other.
            collectedRect->SetAnchors(engine::Vector2(vp.x, vp.y), engine::Vector2(vp.x, vp.y));
        }
    }
    // The camera keeps the racer below the HUD's top row (the place and the keys).
    if (screen) {
        engine::Rect all = screen->worldRect();
        // Starts at the screen's top edge and drops to the lowest lower edge of the visible badge
        // and bar. With a screen 2000 high from 0, the badge at 1700 and the bar at 1750,
        // hudBottom becomes 0.85; with neither visible it is 1.
        float bottom = all.y + all.height;
        engine::Transform* placeBadge = placeText ? placeText->transform().parent() : nullptr;
        for (engine::Transform* t : {placeBadge, keysProgressBar ? &keysProgressBar->transform() : nullptr})
            if (t && t->gameObject().activeInHierarchy())
                if (auto* r = t->gameObject().GetComponent<engine::RectTransform>())
                    bottom = std::min(bottom, r->worldRect().y);
        if (all.height > 0) entities::CameraMain::hudBottom = (bottom - all.y) / all.height;
    }
    UpdateTutorialPrompt();
    UpdateTutorialHints(player);
    int place = CharactersManager::GetPlayerPosition();
    // Only on change: a new string re-shapes the text.
    if (placeText && place != shownPlace_) {
        placeText->SetValue(place > 0 ? PlaceText(place) : std::string());
        shownPlace_ = place;
    }
}

// Called from each Update but acts on a change of step alone: restarting the fade every frame
// would hold the prompt at zero.
void Game::UpdateTutorialPrompt() {
    using managers::TutorialManager;
    const int step = static_cast<int>(TutorialManager::step());
    if (!tutorialPrompt_ || step == promptStep_) return;
    promptStep_ = step;
    const bool hold = TutorialManager::IsWaitingForHold(), release = TutorialManager::IsWaitingForRelease();
    if (!hold && !release) {
        tutorialPrompt_->StopTweens(false, false);
        tutorialPrompt_->Deactivate();
        return;
    }
    tutorialPrompt_->Activate();
    // The backdrop darkens the stopped race so the prompt stands out.
    tutorialPrompt_->StopTweens(false, false);
    tutorialPrompt_->SetFade(0.0f);
    tutorialPrompt_->Sequence({tutorialPrompt_->Fade(0.2f, 1.0f).SetEase(Ease::OutSine)});
    if (promptHold_) promptHold_->gameObject().SetActive(hold);
    if (promptRelease_) promptRelease_->gameObject().SetActive(release);
    AnimatePrompt(hold ? promptHold_ : promptRelease_, hold);
}

void Game::AnimatePrompt(framework::Node* step, bool hold) {
    if (!step) return;
    step->StopTweens(false, false);
    step->SetScale(0.6f);
    step->Sequence({step->Scale(0.25f, 1.0f).SetEase(Ease::OutBack)});
    framework::Node* hand = promptHands_[hold ? 0 : 1];
    if (!hand) return;
    hand->StopTweens(false, false);
    hand->SetPosition(promptHandStarts_[hold ? 0 : 1]);
    // Hold: the finger presses down and stays; release: it lifts off, again and again.
    const float travel = hold ? -36.0f : 36.0f;
    // The two moves are relative and cancel out, so each pass ends where it began. One pass takes
    // 0.35 + 0.35 + 0.35 + 0.2 = 1.25 s.
    hand->Sequence({hand->MoveBy(0.35f, Vector3(0.0f, travel, 0.0f), true).SetEase(Ease::InOutSine),
                    hand->Delay(0.35f), hand->MoveBy(0.35f, Vector3(0.0f, -travel, 0.0f), true).SetEase(Ease::InOutSine),
                    hand->Delay(0.2f), hand->Loops()});
}

void Game::UpdateTutorialHints(entities::Character* player) {
    if (!tutorialPanel || !tutorialPanel->gameObject().activeSelf()) return;
    engine::Transform* hold = tutorialPanel->transform().Find("Hold");
    engine::Transform* release = tutorialPanel->transform().Find("Release");
    // Null unless the player is vaulting at this moment, so the pointer doubles as the test for
    // showRelease.
    const auto* vault = player ? dynamic_cast<entities::Player::Vault*>(player->currentState()) : nullptr;
    const bool running = player && entities::State::Is(player->currentState(), entities::State::Racer::Run);
    // "Hold" when a gap or an obstacle comes within the pole's reach; "release" from
    // the start of the perfect window until the vault ends.
    // The big prompt takes their place while it is up.
    const bool prompt = managers::TutorialManager::step() != managers::TutorialManager::Step::None;
    const bool showHold = !prompt && running && entities::AutoPlayer::IsDangerWithin(holdHintDistance);
    const bool showRelease = !prompt && vault &&
                             vault->inStateTimer >= managers::SettingsManager::application().characterMinPerfectTime;
    if (hold && hold->gameObject().activeSelf() != showHold) hold->gameObject().SetActive(showHold);
    if (release && release->gameObject().activeSelf() != showRelease) release->gameObject().SetActive(showRelease);
}

// Rises in 0.05 s and dies away over 1 s. The callers pass 0.05 for a hit and 0.15 for a death, so
// a death flashes three times as strong.
void Game::Flash(float peak) {
    if (!splash) return;
    splash->Sequence({splash->Fade(0.05f, peak), splash->Fade(1.0f, 0.0f)});
}

// The event may concern another racer. c is tested for null first, since a null c would otherwise
// match a missing player.
void Game::OnCharacterHit(entities::Character* c) {
    if (c && c == CharactersManager::GetPlayer()) Flash(0.05f);
}

void Game::OnCharacterDied(entities::Character* c) {
    if (c && c == CharactersManager::GetPlayer()) Flash(0.15f);
}

// A series of 0 or less hides the banner. Otherwise a banner already up bumps and swaps its
// number, and one that is off makes its full entrance. The old timer is stopped first, so it can't
// hide the banner in the middle of the new hold.
void Game::OnPlayerPerfectSeriesChanged(int amount) {
    StopTween(autoPerfectDeactivationTweenName, false);
    if (amount <= 0) {
        HideAnimated();
        return;
    }
    if (!perfectMoveText) return;
    entities::TextPro* b = perfectMoveText;
    float extra = 0.0f;
    if (b->gameObject().activeSelf()) {
        b->Sequence({b->Scale(0.1f, 1.1f).SetEase(Ease::OutQuad),
                     b->Finish([b, amount] { b->SetData({amount}); }),
                     b->Scale(0.1f, 1.0f).SetEase(Ease::InQuad)});
    } else {
        b->Activate();
        ShowPerfectAnimated();
        b->SetData({amount});
        // The entrance takes 0.4 s, so the hold counts from its end: with perfectParticleTime at
        // 1, a new banner hides after 1.4 s and a bumped one after 1 s.
        extra = 0.4f;
    }
    // A hide under way is called off; its end (scale back to 1) still happens.
    if (b->GetTween(perfectHideTweenName).IsPlaying()) {
        b->StopTween(perfectHideTweenName, false);
        b->SetScale(1.0f);
    }
    float hold = extra + managers::SettingsManager::application().perfectParticleTime;
    Sequence({Delay(hold), Finish([this] { HideAnimated(); }), Name(autoPerfectDeactivationTweenName)});
}

// Scale, fade, position and tilt run side by side, in two halves of 0.2 s. The glow starts where
// the halves meet, and the colour cycle once the banner is at full size.
void Game::ShowPerfectAnimated() {
    entities::TextPro* b = perfectMoveText;
    if (!b) return;
    // The colour cycle from the last showing may still be looping and would tint the banner again
    // after the reset to white.
    b->StopTweens(false, false);
    b->SetColor(engine::Color::White());
    b->SetFade(0.0f);
    // The banner slams in from a little larger than itself: from far larger it smears
    // giant see-through letters across the course.
    b->SetScale(perfectTextScaleStart);
    b->SetPosition(0.0f, perfectTextPositionYStart);
    auto& rnd = engine::Random::Global();
    float r = rnd.Range(5.0f, 15.0f);
    if (rnd.Range(0, 2) == 1) r = -r;
    b->SetRotation(r);
    b->Sequence({b->Scale(0.2f, 0.5f).SetEase(Ease::InCubic), b->Finish([this] { ShowPerfectGlow(); }),
                 b->Scale(0.2f, 1.0f).SetEase(Ease::OutCubic), b->Finish([this] { AnimatePerfectColor(); })});
    b->Sequence({b->Fade(0.2f, 1.0f).SetEase(Ease::OutCubic)});
    b->Sequence({b->Move(0.2f, Vector3(0.0f, -395.0f, 0.0f)).SetEase(Ease::InCubic),
                 b->Move(0.2f, Vector3(0.0f, perfectTextPositionYFinish, 0.0f)).SetEase(Ease::OutCubic)});
    // The tilt swings through to the other side before it comes to rest: r = 10 goes to -2 at 0.2
    // s and to 0 at 0.4 s.
    b->Sequence({b->Rotate(0.2f, Vector3(0.0f, 0.0f, -0.2f * r)).SetEase(Ease::InCubic),
                 b->Rotate(0.2f, Vector3(0.0f)).SetEase(Ease::OutCubic)});
}

// The blendable tweens each add their share, so x and y can grow at different speeds together;
// plain scale tweens would overwrite each other. The fade ends at 0.3 s, before either axis
// reaches 1.2, so what shows is wider than it is high.
void Game::ShowPerfectGlow() {
    framework::Node* g = perfectGlow;
    if (!g) return;
    g->SetFade(0.7f);
    g->SetScale(0.0f);
    g->Sequence({g->BlendableScaleBy(0.5f, Vector3(1.2f, 0.0f, 0.0f)).SetEase(Ease::OutCirc)});
    g->Sequence({g->BlendableScaleBy(1.0f, Vector3(0.0f, 1.2f, 0.0f)).SetEase(Ease::OutCirc)});
    g->Sequence({g->Fade(0.3f, 0.0f).SetEase(Ease::InQuart)});
}

void Game::AnimatePerfectColor() {
    entities::TextPro* b = perfectMoveText;
    if (!b || perfectTextColors.empty()) return;
    colorIndex_ = 0;
    // The colour is picked inside the callback so that each loop takes the next one; with three
    // colours the index runs 0, 1, 2, 0. The delay equals the tween's time, so the changes join
    // without a gap. The empty list has to return above, as a remainder by zero is undefined.
    b->Sequence({b->Finish([this, b] {
                     const engine::Color c = perfectTextColors[static_cast<size_t>(colorIndex_) % perfectTextColors.size()];
                     b->Sequence({b->Color(changeColorDelay, c)});
                     ++colorIndex_;
                 }),
                 b->Delay(changeColorDelay), b->Loops()});
}

// Reached from both the timer and the end of a series, so a hide already playing is left to finish
// instead of starting over.
void Game::HideAnimated() {
    entities::TextPro* b = perfectMoveText;
    if (!b || !b->gameObject().activeSelf()) return;
    if (b->GetTween(perfectHideTweenName).IsPlaying()) return;
    b->Sequence({b->Scale(0.2f, 0.0f).SetEase(Ease::InCubic), b->Finish([b] {
                     b->SetScale(1.0f);
                     b->Deactivate();
                 }),
                 b->Name(perfectHideTweenName)});
}

void Game::OnCurrencyChanged(int value) {
    // Single coins picked up along the course show nothing.
    if (value < 2 || !collectedContainer) return;
    framework::Node* box = collectedContainer;
    // A second pickup restarts the label with its own amount; amounts aren't summed. The fade is
    // zeroed before the box shows, so it isn't seen at its old place before Update has moved it to
    // the racer.
    box->StopTweens(false, false);
    box->Activate();
    box->SetFade(0.0f);
    box->SetPositionX(0.0f);
    if (collectedText) {
        // A text with a parameter gets just the number; otherwise the whole string is built here.
        // The width is read after that because it has to fit the new text: 90 wide gives 90 + 130
        // = 220, and Update uses it for the edge limit.
        if (collectedText->parameter.empty()) collectedText->SetValue("+" + std::to_string(value));
        else
            collectedText->SetData({value});
        if (auto* t = collectedText->GetComponent<engine::Text>(); t && collectedTextBackground)
            collectedTextBackground->SetWidth(t->preferredWidth() + 130.0f);
    }
    box->Sequence({box->Move(0.2f, Vector3(collectedSlide, 0.0f, 0.0f)).SetEase(Ease::InOutQuad)});
    box->Sequence({box->Fade(0.2f, 1.0f).SetEase(Ease::InOutQuad), box->Delay(1.0f),
                   box->Fade(0.2f, 0.0f).SetEase(Ease::InCubic), box->Finish([box] {
                       box->SetPositionX(0.0f);
                       box->Deactivate();
                   })});
}

void Game::OnKeyFlewToPlayer() {
    if (!keysProgressBar || !gameObject().activeInHierarchy()) return;
    entities::KeysProgressBar* bar = keysProgressBar;
    // The count is read when the key lands, not now, so keys that follow one another closely light
    // up to the current number.
    auto lightUp = [bar] { bar->AnimateCountFromPrevious(managers::KeysManager::keysCount, 0.0f); };
    // The key goes on from the racer on screen to its slot, and lights it on landing.
    entities::Character* player = CharactersManager::GetPlayer();
    engine::Camera* cam = framework::CameraManager::camera ? framework::CameraManager::camera->GetCamera() : nullptr;
    // With no racer or camera there is no point to fly from, so the bar lights at once and the key
    // still shows.
    if (!player || !cam) {
        lightUp();
        return;
    }
    Vector3 vp = cam->WorldToViewportPoint(player->transform().position() + Vector3(0.0f, 1.0f, 0.0f));
    // Viewport shares times the screen size give pixels: 0.5 and 0.4 on a 1080 by 1920 screen
    // become 540 and 768.
    Vector3 onCanvas(vp.x * float(engine::Input::screenWidth()), vp.y * float(engine::Input::screenHeight()), 0.0f);
    bar->StartKeyParticleFrom(onCanvas, lightUp);
}

}  // namespace vantor::application::screens
