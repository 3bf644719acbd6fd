#pragma once
// A button whose raw image scrolls its texture upwards (sparkles rising through a
// reward button).
#include "framework/entities/Button.hpp"

namespace engine {
class RawImage;
}

namespace vantor::framework {

class ParticlesButton : public Button {
public:
    std::string_view TypeName() const override { return "Vantor.Framework.ParticlesButton"; }
    engine::RawImage* image = nullptr;
    float speed = 0.2f;
    float particleAngle = 0.0f;
    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
    float yUVCoordinate() const { return yUVCoordinate_; }

private:
    float yUVCoordinate_ = 0.0f;
};

}  // namespace vantor::framework
