#include "game/entities/effects/CharacterCubes.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/managers/SettingsManager.hpp"

namespace vantor::application::entities {

void CharacterCubes::AwakeEntity() {
    Element::AwakeEntity();
    if (!cubes.empty()) return;  // found when the pool made the copy
    gameObject().GetComponentsInChildren(cubes, true);
    std::erase(cubes, static_cast<framework::Node*>(this));
    if (!cubes.empty()) startScale = cubes.front()->GetScale();
}

namespace {
const std::vector<engine::Color>* CubeColors() {
    try {
        return &managers::SettingsManager::application().characterCubeColors;
    } catch (...) {
        return nullptr;  // no settings loaded (tools, tests): keep the material's colour
    }
}
}  // namespace

void CharacterCubes::OnPooledCopyMade() {
    Element::OnPooledCopyMade();
    // The cubes and their own materials (each cube is given a colour of its own) are made
    // with the copy, not when a racer first falls apart mid-race.
    AwakeEntity();
    const std::vector<engine::Color>* colors = CubeColors();
    if (!colors || colors->empty()) return;
    for (framework::Node* cube : cubes)
        if (auto* r = cube->gameObject().GetComponent<engine::MeshRenderer>()) r->material();
}

void CharacterCubes::OnCreate() {
    Element::OnCreate();
    auto& random = engine::Random::Global();
    const std::vector<engine::Color>* colors = CubeColors();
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
