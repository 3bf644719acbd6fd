/*
 * Checks sharing without a real platform behind it: the tests put lambdas into the slots of Share
 * and play the platform's answer through NativeMessages. A text gets its link and goes to a slot,
 * while a picture is turned into a PNG in the data folder, handed to a slot and saved in the
 * pictures folder, with the result arriving once posted messages are delivered. The conversion,
 * the choice of folder and the saving also have tests of their own. Slots, hooks, textures and
 * environment variables are shared by the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/Preferences.hpp"
#include "engine/platform/Pictures.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Texture2D.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/managers/Converter.hpp"
#include "framework/managers/Registries.hpp"
#include "framework/services/DeviceHooks.hpp"
#include "framework/services/Share.hpp"
#include "framework/services/native/NativeShare.hpp"

using namespace vantor::framework;
using namespace vantor::framework::services;
namespace fs = std::filesystem;
using Result = Share::Result;

namespace {

// Sets an environment variable for one scope (unset when `value` is null).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer from getenv. had_
        // tells a variable that was unset from one that was empty, so the destructor can restore
        // either. The name is kept as a bare pointer and must outlive this object.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Opaque RGBA, four bytes a pixel, row by row, with gold where x + y is even. The three colour
// channels differ within a pixel, so swapped channels show up, and with an even height such as 4
// so does a picture turned upside down.
std::vector<uint8_t> Checker(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            bool gold = (x + y) % 2 == 0;
            p[0] = gold ? 255 : 40, p[1] = gold ? 200 : 30, p[2] = gold ? 30 : 90, p[3] = 255;
        }
    return px;
}

std::vector<fs::path> PngsIn(const fs::path& dir) {
    std::vector<fs::path> out;
    // A missing folder counts as empty, where directory_iterator would throw.
    if (fs::exists(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

TEST(PicturesFolder, FollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_PICTURES_DIR is treated like an unset one, and the folder under
    // HOME is used.
    const Case cases[] = {
        {"/shots", "/home/ann", "/shots/Leapline"},
        {nullptr, "/home/ann", "/home/ann/Pictures/Leapline"},
        {"", "/home/ann", "/home/ann/Pictures/Leapline"},
        {"relative/dir", "/home/ann", "/home/ann/Pictures/Leapline"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_PICTURES_DIR", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::PicturesFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("leapline-share-" + std::to_string(::getpid()));
        fs::remove_all(root);
        engine::Preferences::SetDataFolder(root / "data");
        // Keeps the saved pictures inside root, away from the user's own folder. It is a pointer
        // because the value depends on root, which is not known until here.
        pictures = std::make_unique<ScopedEnv>("XDG_PICTURES_DIR", (root / "pictures").c_str());
        Share::Initialise();
        Share::ResetForTests();
        ClearSlots();
        DeviceHooks::storeLink = [] { return std::string("https://example.org/leapline"); };
    }
    void TearDown() override {
        // The slots may hold lambdas that captured locals of the finished test by reference, so
        // they are emptied before the posted messages are delivered. Delivering those here keeps
        // them from arriving in the next test.
        ClearSlots();
        Share::ResetForTests();
        NativeMessages::DeliverPosted();
        DeviceHooks::storeLink = nullptr;
        DeviceHooks::isInternetReachable = nullptr;
        TexturesManager::Clear();
        fs::remove_all(root);
    }
    static void ClearSlots() {
        Share::shareText.Clear();
        Share::sharePicture.Clear();
        Share::sharePictureWithText.Clear();
    }
    fs::path root;
    std::unique_ptr<ScopedEnv> pictures;
};

TEST_F(ShareTest, TextsReachThePlatformAsOneTextWithTheLinkOnItsOwnLine) {
    std::vector<std::string> sent;
    Share::shareText += [&](const std::string& t) { sent.push_back(t); };
    Share::ShareTextWithLink("Hi", nullptr);
    Share::ShareLink(nullptr);
    Share::ShareText("plain", nullptr);
    EXPECT_EQ(sent, (std::vector<std::string>{"Hi\nhttps://example.org/leapline", "https://example.org/leapline",
                                              "plain"}));

    DeviceHooks::isInternetReachable = [] { return false; };
    std::vector<Result> heard;
    Share::ShareText("offline", [&](Result r) { heard.push_back(r); });
    // Offline, the callback hears Failed before ShareText returns, with no message delivered, and
    // the slot is not called: the count of sent texts stays at 3.
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ShareTest, ANewShareReplacesAPendingOneWhichHearsCancelled) {
    Share::shareText += [](const std::string&) {};
    std::vector<std::string> heard;
    Share::ShareText("a", [&](Result r) { heard.push_back("a" + std::to_string(int(r))); });
    Share::ShareText("b", [&](Result r) { heard.push_back("b" + std::to_string(int(r))); });
    NativeMessages::Dispatch("OnShare", "Succeed");
    NativeMessages::Dispatch("OnShare", "Succeed");
    // The slot gives no answer, so "a" is still pending when "b" starts and hears Cancelled, which
    // is 3. The first Succeed, 1, goes to "b". The second finds no share waiting and is dropped.
    EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b1"}));
}

TEST_F(ShareTest, APictureIsWrittenToTheDataFolderThenSavedReadableInThePicturesFolder) {
    TexturesManager::Register("share", std::make_shared<engine::Texture2D>(6, 4, Checker(6, 4), "share"));
    FillShareSlots();
    std::vector<Result> heard;
    Share::ShareTexture([&](Result r) { heard.push_back(r); });
    ASSERT_TRUE(fs::exists(Share::SavedPicturePath()));
    // The file in the data folder is there as soon as ShareTexture returns, but the result is
    // expected only after the posted messages have run.
    NativeMessages::DeliverPosted();
    EXPECT_EQ(heard, std::vector<Result>{Result::Succeed});

    auto saved = PngsIn(root / "pictures" / "Leapline");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("leapline-share-", 0), 0u) << saved[0];
    int w = 0, h = 0;
    EXPECT_EQ(engine::Texture::ReadPngPixels(saved[0].string(), w, h), Checker(6, 4));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);

    // Sharing again keeps the first picture and adds a second.
    Share::ShareTexture("share", nullptr);
    NativeMessages::DeliverPosted();
    EXPECT_EQ(PngsIn(root / "pictures" / "Leapline").size(), 2u);
}

TEST_F(ShareTest, ATextureWithoutPixelsFailsTheShareWithTheConvertersMessage) {
    std::vector<std::string> sent;
    Share::sharePicture += [&](const std::string& n) { sent.push_back(n); };
    // A GPU-only texture keeps no pixels to encode; an unknown name is no texture at all.
    TexturesManager::Register("gpu", engine::Texture::Create(2, 2, engine::TextureFormat::RGBA8, nullptr));
    for (const char* name : {"gpu", "missing"}) {
        std::vector<Result> heard;
        // A new capture for each name, so the log text of the first cannot satisfy the check for
        // the second.
        engine::LogCapture log;
        EXPECT_NO_THROW(Share::ShareTexture(name, [&](Result r) { heard.push_back(r); }));
        EXPECT_EQ(heard, std::vector<Result>{Result::Failed}) << name;
        EXPECT_TRUE(log.Contains(name)) << log.Text();
    }
    EXPECT_TRUE(sent.empty());
    engine::LogCapture log;
    Share::ShareTexture("gpu", nullptr);
    EXPECT_TRUE(log.Contains(Converter::unsupportedMessage)) << log.Text();
}

TEST(Converter, RenderTargetsAndPlainTexturesBecomePngOrTexture2D) {
    auto plain = std::make_shared<engine::Texture2D>(3, 2, Checker(3, 2), "plain");
    std::vector<uint8_t> png = Converter::ConvertTexture2Bitmap(*plain);
    ASSERT_FALSE(png.empty());
    // A PNG begins with the byte 0x89 followed by the letters PNG, so the first letter is at index
    // 1.
    EXPECT_EQ(png[1], 'P');
    // Without GL a render target has no pixels: a clear error, not a blank picture.
    engine::RenderTexture target(4, 4, 0, "icons");
    EXPECT_THROW(Converter::ConvertRenderTexture2Texture2D(target), std::runtime_error);
    TexturesManager::Register("plain", plain);
    // The exception type tells the two failures apart: invalid_argument for the wrong kind of
    // texture, runtime_error for a render target without pixels.
    EXPECT_THROW(Converter::ConvertRenderTexture2Texture2D("plain"), std::invalid_argument)
        << "a plain texture is not a render target";
    EXPECT_EQ(Converter::ConvertTexture2Bitmap("plain"), png);
    TexturesManager::Clear();
}

TEST(SavePicture, NeverReplacesAFileAndReportsWhatWentWrong) {
    fs::path dir = fs::temp_directory_path() / ("leapline-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto first = engine::SavePicture(Checker(2, 2), 2, 2, "shot", dir);
    auto second = engine::SavePicture(Checker(2, 2), 2, 2, "shot", dir);
    ASSERT_TRUE(first) << first.error;
    ASSERT_TRUE(second) << second.error;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(PngsIn(dir).size(), 2u) << "no temporary file is left behind either";

    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes, and 8 are given. The error has to quote the size.
    auto tooFew = engine::SavePicture(std::vector<uint8_t>(8), 2, 2, "shot", dir);
    EXPECT_FALSE(tooFew);
    EXPECT_NE(tooFew.error.find("2x2"), std::string::npos) << tooFew.error;
    std::ofstream(dir / "file") << "x";
    // "file" is a regular file, so no folder can be made beneath it.
    auto blocked = engine::SavePicture(Checker(2, 2), 2, 2, "shot", dir / "file" / "sub");
    EXPECT_FALSE(blocked);
    EXPECT_NE(blocked.error.find("file"), std::string::npos) << blocked.error;
    fs::remove_all(dir);
}

}  // namespace
