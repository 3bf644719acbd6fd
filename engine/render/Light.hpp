#pragma once
// Scene lights. One directional light (the sun) lights and shadows the scene; point
// lights (lasers, teslas, explosions) add coloured light falling off to zero at
// `range`; code flickers them by writing `intensity` each frame.
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace engine {

enum class LightType : uint8_t { Directional,
                                 Point };
enum class LightShadows : uint8_t { None,
                                    Soft };

class Light : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    ~Light() override;
    std::string_view TypeName() const override { return "Light"; }

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.65f;

    // The directional light the renderer uses: RenderSettings::sun when live, else the
    // first live directional light; null when there is none.
    static Light* Sun();

protected:
    void OnLiveChanged(bool live) override;

private:
    int slot_ = -1;
};

}  // namespace engine
