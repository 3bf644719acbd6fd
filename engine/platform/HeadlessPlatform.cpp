/*
 * A Platform with no window: it reports the fixed size it was created with, has no events to poll,
 * and reads time from the steady clock.
 */
#include <chrono>

#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {

class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(int w, int h) : w_(w), h_(h) { Input::SetScreenSize(w, h); }
    bool PollEvents() override { return true; }
    // Seconds from an arbitrary start that never run backwards, so only differences between calls
    // mean anything.
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    bool headless() const override { return true; }
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    int w_, h_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(int width, int height) {
    return std::make_unique<HeadlessPlatform>(width, height);
}

}  // namespace engine
