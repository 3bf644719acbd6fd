#pragma once
// The engine's own components (colliders, renderers, lights, UI graphics, audio, the
// animator), registered under the names templates and block data give them. The game
// calls it at start-up; tools and tests that build objects from templates call it too.
namespace vantor::framework {

void RegisterEngineComponents();

}  // namespace vantor::framework
