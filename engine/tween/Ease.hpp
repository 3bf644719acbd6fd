#pragma once
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// Eased progress for t in [0, 1]. Back and Elastic overshoot outside [0, 1].
float EaseValue(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; false for an unknown name.
bool TryParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace engine
