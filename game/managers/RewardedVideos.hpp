#pragma once
// The rewarded videos of the finish screen and the chest room, in one place until the
// advertising services are in the game: a video that is not there counts as watched.
#include <functional>
#include <string_view>

namespace vantor::application::managers {

struct RewardedVideos {
    static void Show(std::string_view, const std::function<void(bool)>& onFinished) {
        if (onFinished) onFinished(true);
    }
};

}  // namespace vantor::application::managers
