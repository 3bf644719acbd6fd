#pragma once
#include "engine/core/Component.hpp"

namespace engine {

class AudioSystem;

// The ears of the scene: spatial sounds are panned and attenuated from this object's
// position and orientation (x right, y up, z forward). The game puts it on the main
// camera. With several live listeners the one enabled last hears; with none, the
// listener sits at the origin looking down +z.
class AudioListener final : public Component {
public:
    AudioListener() = default;
    ~AudioListener() override;
    std::string_view TypeName() const override { return "AudioListener"; }

protected:
    void OnLiveChanged(bool live) override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
