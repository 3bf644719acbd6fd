#include "framework/managers/CanvasManager.hpp"

#include "framework/events/Events.hpp"

namespace vantor::framework {

void CanvasManager::Initialise() { Events::ApplicationStarted += Function<&OnApplicationStarted>(); }

// The canvas is drawn over the screen cameras by the UI overlay, after the main camera
// has rendered, so there is nothing to attach it to: the handler stays as the place
// where a world-space canvas would take its camera.
void CanvasManager::OnApplicationStarted() {}

}  // namespace vantor::framework
