/*
 * Computes easing curves. EaseValue turns the enum value into a curve family and a direction by
 * arithmetic, then calls the In-form directly or through Out or InOut. This rests on order: Ease,
 * kNames and kIn must list the curves alike, with In, Out and InOut together for each family.
 */
#include "engine/tween/Ease.hpp"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas joined where the value is 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1
// and the second 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

using Fn = float (*)(float);
// In-forms; Out and InOut derive from them so each curve is written once.
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// Without the test, t = 0 would give 2^-10, about 0.001, and the tween would begin with a small
// jump.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

float Out(Fn in, float t) { return 1.0f - in(1.0f - t); }
// Each half runs at double speed and half height: t = 0.75 gives 1 - in(0.5) / 2, for InQuad
// 0.875.
float InOut(Fn in, float t) { return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f; }

constexpr std::array<Fn, 10> kIn = {InSine, InQuad, InCubic, InQuart, InQuint, InExpo, InCirc, InBack, InElastic, InBounce};
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
    if (ease == Ease::Linear || ease >= Ease::Count) return t;
    // InOutQuad is 6, so i = 5: family 5 / 3 = 1 (InQuad), direction 5 % 3 = 2 (InOut).
    int i = static_cast<int>(ease) - 1;
    Fn in = kIn[static_cast<size_t>(i / 3)];
    switch (i % 3) {
        case 0: return in(t);
        // InBounce is itself OutBounce mirrored, so Out would mirror it twice for the same result.
        case 1: return ease == Ease::OutBounce ? OutBounce(t) : Out(in, t);
        default: return InOut(in, t);
    }
}

bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

std::string_view EaseName(Ease ease) {
    size_t i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace engine
