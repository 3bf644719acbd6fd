#include "game/entities/effects/CharacterCubes.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::entities {

void CharacterCubes::AwakeEntity() {
    Element::AwakeEntity();
    cubes.clear();
    for (auto* n : gameObject().GetComponentsInChildren<framework::Node>(true))
        if (n != this) cubes.push_back(n);
    if (!cubes.empty()) startScale = cubes.front()->GetScale();
}

void CharacterCubes::OnCreate() {
    Element::OnCreate();
    auto& random = engine::Random::Global();
    const std::vector<engine::Color>* colors = nullptr;
    try {
        colors = &managers::SettingsManager::application().characterCubeColors;
    } catch (...) {
        colors = nullptr;  // no settings loaded (tools, tests): keep the material's colour
    }
    for (framework::Node* cube : cubes) {
        cube->ResetTransform();
        cube->ResetVelocity();
        cube->SetScale(startScale);
        if (colors && !colors->empty())
            if (auto* r = cube->gameObject().GetComponent<engine::MeshRenderer>())
                r->material().SetColor("_BaseColor", (*colors)[static_cast<size_t>(random.Range(0, static_cast<int>(colors->size())))]);
        if (auto* body = cube->body())
            body->AddForce(engine::Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) * 40.0f,
                           engine::ForceMode::Impulse);
        cube->Sequence({cube->Delay(random.Range(3.0f, 4.0f)), cube->Scale(1.0f, 0.0f).SetEase(engine::Ease::InCubic)});
    }
    Sequence({Delay(lifetime), Finish([this] { Destroy(); })});
}

}  // namespace vantor::application::entities
