/*
 * Shares text twice with the same callback, first with no display and then with SDL video running
 * on a private X server, and checks the reported results and the clipboard. Each check follows
 * NativeMessages::DeliverPosted, and `heard` grows across both halves, so the second check expects
 * the earlier failure as well.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Preferences.hpp"
#include "engine/platform/Clipboard.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/services/DeviceHooks.hpp"
#include "framework/services/Share.hpp"
#include "framework/services/native/NativeShare.hpp"
#include "tests/screens/XvfbServer.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
namespace fs = std::filesystem;
using Result = Share::Result;

namespace {

// The clipboard needs a display: a private Xvfb and SDL's video system.
TEST(Clipboard, SharedTextGoesToTheClipboardUnderAWindowSystem) {
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("leapline-clipboard-" + std::to_string(::getpid()));
    engine::Preferences::SetDataFolder(dir);
    Share::Initialise();
    // Supplies the second line that the clipboard check at the end expects.
    DeviceHooks::storeLink = [] { return std::string("https://example.org/leapline"); };
    FillShareSlots();
    std::vector<Result> heard;
    auto note = [&](Result r) { heard.push_back(r); };
    // Headless: no clipboard, and the share says so.
    Share::ShareText("no window", note);
    NativeMessages::DeliverPosted();
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});

    leapline::test::XvfbServer xvfb;
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    // SDL reads this variable when video starts, so it has to be set before SDL_InitSubSystem.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Share::ShareTextWithLink("Beat my best level!", note);
    NativeMessages::DeliverPosted();
    EXPECT_EQ(heard, (std::vector<Result>{Result::Failed, Result::Succeed}));
    EXPECT_EQ(engine::ClipboardText().value_or(""), "Beat my best level!\nhttps://example.org/leapline");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    DeviceHooks::storeLink = nullptr;
    fs::remove_all(dir);
}

}  // namespace
