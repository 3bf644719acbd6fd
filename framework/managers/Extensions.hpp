#pragma once
// Random picks and shuffles over the engine's shared random source, and small helpers
// for materials and particle systems.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace vantor::framework {

template <typename T>
const T& RandomElement(const std::vector<T>& items) {
    return items[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(items.size())))];
}

// In place: element i swaps with one drawn from [0, i), so it always moves to a smaller
// index (a list of two always swaps).
template <typename T>
void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i-- > 1;) {
        size_t j = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(i)));
        std::swap(items[i], items[j]);
    }
}

// A copy ordered by a random key drawn per element (any order, staying put included).
template <typename T>
std::vector<T> Shuffled(const std::vector<T>& items) {
    std::vector<std::pair<int, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys.push_back({engine::Random::Global().Range(0, 1 << 30), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& k : keys) out.push_back(items[k.second]);
    return out;
}

// "_BaseColor" opaque: the colour's alpha is ignored.
inline void SetColor(engine::Material& material, float r, float g, float b) {
    material.SetColor(engine::Color(r, g, b, 1.0f));
}
inline void SetColor(engine::Material& material, const engine::Color& c) { SetColor(material, c.r, c.g, c.b); }

inline void SetEmission(engine::ParticleSystem& particles, bool enable) { particles.emission.enabled = enable; }
inline bool GetEmission(const engine::ParticleSystem& particles) { return particles.emission.enabled; }
// A constant rate over time.
inline void SetEmissionRate(engine::ParticleSystem& particles, float rate) { particles.emission.rateOverTime = rate; }
inline void SetShapeType(engine::ParticleSystem& particles, engine::ParticleShape type) { particles.shape.type = type; }
inline void SetShapeMesh(engine::ParticleSystem& particles, std::shared_ptr<engine::Mesh> mesh) {
    particles.shape.type = engine::ParticleShape::Mesh;
    particles.shape.mesh = std::move(mesh);
}

}  // namespace vantor::framework
