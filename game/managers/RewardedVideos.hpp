#pragma once
// The rewarded videos of the finish screen and the chest room: the rewarded-video
// service, which reports success only when the player watched to the end.
#include <functional>
#include <string>
#include <string_view>

#include "framework/services/Incentivized.hpp"

namespace vantor::application::managers {

struct RewardedVideos {
    static void Show(std::string_view tag, const std::function<void(bool)>& onFinished) {
        framework::services::Incentivized::Show(std::string(tag), onFinished);
    }
};

}  // namespace vantor::application::managers
