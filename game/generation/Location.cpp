/*
 * Turns data nodes into locations and their colour schemes, one field at a time. Both functions
 * return plain values and take the name from the caller, not from the node. Only the environment
 * offset is read with a default.
 */
#include "game/generation/Location.hpp"

namespace vantor::application::generation {

Location Location::FromNode(const engine::DataNode& root, std::string name, std::string file) {
    Location l;
    l.name = std::move(name);
    l.file = std::move(file);
    l.locationIndex = root.Get<int>("locationIndex");
    // Passing the field's own initial value as the default means a location that omits the offset
    // stays on the course line, at zero.
    l.generationEnvironmentOffset = root.Get<engine::Vector3>("generationEnvironmentOffset", l.generationEnvironmentOffset);
    // The struct's initial 200 and 60 are not handed over as defaults for these two distances.
    l.generationEnvironmentDistance = root.Get<float>("generationEnvironmentDistance");
    l.cleaningEnvironmentDistance = root.Get<float>("cleaningEnvironmentDistance");
    l.fogOffset = root.Get<engine::Vector2>("fogOffset");
    l.fogIntensity = root.Get<engine::Vector2>("fogIntensity");
    l.fogColorLerp = root.Get<engine::Vector2>("fogColorLerp");
    // Only the names are stored here. The decorations pointers stay empty, and
    // EnvironmentController throws if it meets a current location in that state.
    l.decorationNames = root.Get<std::vector<std::string>>("decorations");
    return l;
}

// A scheme carries its locationIndex as a plain number; nothing here checks that such a location
// exists or that the pair with schemeIndex is unique.
Scheme Scheme::FromNode(const engine::DataNode& root, std::string name) {
    Scheme s;
    s.name = std::move(name);
    s.locationIndex = root.Get<int>("locationIndex");
    s.schemeIndex = root.Get<int>("schemeIndex");
    s.skyColor = root.Get<engine::Color>("skyColor");
    s.equatorColor = root.Get<engine::Color>("equatorColor");
    s.groundColor = root.Get<engine::Color>("groundColor");
    s.directionalLightColor = root.Get<engine::Color>("directionalLightColor");
    s.directionalIntensity = root.Get<float>("directionalIntensity");
    s.fogStartColor = root.Get<engine::Color>("fogStartColor");
    s.fogEndColor = root.Get<engine::Color>("fogEndColor");
    s.platformsColor = root.Get<engine::Color>("platformsColor");
    s.decorationsColor = root.Get<engine::Color>("decorationsColor");
    s.floorColor = root.Get<engine::Color>("floorColor");
    s.trunkColor = root.Get<engine::Color>("trunkColor");
    s.crownColor = root.Get<engine::Color>("crownColor");
    s.flareColor = root.Get<engine::Color>("flareColor");
    return s;
}

}  // namespace vantor::application::generation
