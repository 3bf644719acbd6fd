// The whole game in this process, offscreen: the banner strip under the menu, then three
// rewarded videos asked for as the finish screen does. A close before the countdown
// ends pays nothing; the claim button or Escape after it pays. The frames are saved and
// checked for the cards' colours where the cards are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Session.hpp"
#include "engine/core/Random.hpp"
#include "engine/io/LayerSettings.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/io/Resources.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Runner.hpp"
#include "engine/render/RenderSystem.hpp"
#include "framework/services/Incentivized.hpp"
#include "framework/services/publisher/LocalPublisher.hpp"
#include "game/Startup.hpp"
#include "tests/screens/ImageStats.hpp"
#include "tests/screens/Artefacts.hpp"

namespace {

namespace sv = vantor::framework::services;
using leapline::test::Image;
using leapline::test::Rgb;

using leapline::test::Artefact;

Image Grab() {
    Image img;
    img.pixels = engine::ReadScreenPixels(img.width, img.height);
    return img;
}

bool Gold(Rgb c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.35f; }
bool Night(Rgb c) { return c.r < 0.2f && c.g < 0.15f && c.b < 0.3f; }

TEST(AdCardsScreen, TheBannerAndTheRewardedCountdownDrawAndPayOnlyAtTheEnd) {
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("leapline-ads-screen-" + std::to_string(::getpid()));
    fs::remove_all(data);
    engine::Resources::SetAssetsFolder(LEAPLINE_TEST_ASSETS_DIR);
    engine::Preferences::SetDataFolder(data);
    engine::Random::Global().Seed(5);
    engine::LayerSettings::Load();

    leapline::SessionOptions so;
    so.headless = true;
    so.pictures = true;
    std::unique_ptr<leapline::Session> session;
    try {
        session = std::make_unique<leapline::Session>(so);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen GL: " << e.what();
    }
    vantor::application::Startup::Run(session->world());

    // Window pixels (540x960): the card's cross at the top right, its claim button in
    // the middle. Video 1 is closed after 3 s, video 2 claimed after 5.5 s, video 3
    // left by Escape after 5.5 s.
    constexpr int64_t first = 120, second = 420, third = 760;
    std::string script = std::to_string(first + 180) + " down 495 170\n" + std::to_string(first + 182) +
                         " up 495 170\n" + std::to_string(second + 330) + " down 270 580\n" +
                         std::to_string(second + 332) + " up 270 580\n" + std::to_string(third + 330) +
                         " key Escape\n";
    engine::InputScript input = engine::InputScript::Parse(script, "ads.screen.input");

    std::vector<int> results;
    Image menu, counting, earned;
    engine::Runner runner(session->world(), session->platform());
    runner.afterRender = [&](int64_t frame) {
        if (frame == 100) {
            menu = Grab();
            engine::SaveScreenshot(Artefact("ads-banner-menu.png"));
        }
        for (int64_t at : {first, second, third})
            if (frame == at)
                sv::Incentivized::Show(at == second ? "ad_rewarded_more_keys" : "ad_rewarded_lucky_box",
                                       [&](bool ok) { results.push_back(ok ? 1 : 0); });
        if (frame == first + 150) {
            counting = Grab();
            engine::SaveScreenshot(Artefact("ads-rewarded-countdown.png"));
        }
        if (frame == second + 320) {
            earned = Grab();
            engine::SaveScreenshot(Artefact("ads-rewarded-earned.png"));
        }
    };
    engine::RunOptions ro;
    ro.frames = third + 400;
    ro.script = &input;
    runner.Run(ro);

    EXPECT_EQ(results, (std::vector<int>{0, 1, 1})) << "early close: no reward; claim or Escape at the end: reward";
    EXPECT_FALSE(sv::LocalPublisher::IsCardShowing());

    ASSERT_GT(menu.width, 0);
    // The banner: a dark strip along the whole bottom edge, with gold on it.
    EXPECT_GT(menu.Share(0.0f, 0.93f, 1.0f, 1.0f, Night), 0.6f);
    EXPECT_GT(menu.Share(0.0f, 0.92f, 1.0f, 1.0f, Gold), 0.01f);
    EXPECT_LT(menu.Share(0.0f, 0.5f, 1.0f, 0.85f, Night), 0.2f) << "the course shows above it";
    // The countdown: the dark card over everything, a gold ring around the number.
    ASSERT_GT(counting.width, 0);
    EXPECT_GT(counting.Share(0.0f, 0.0f, 1.0f, 0.1f, Night), 0.8f);
    EXPECT_GT(counting.Share(0.35f, 0.55f, 0.65f, 0.72f, Gold), 0.03f);
    ASSERT_GT(earned.width, 0);
    EXPECT_GT(earned.LumaDeviation(), 0.05f);
    EXPECT_LT(earned.Share(0.35f, 0.55f, 0.65f, 0.72f, Gold), 0.01f) << "the claim button replaces the countdown";
    std::filesystem::remove_all(data);
}

}  // namespace
