/*
 * Creates the scene's nodes from templates once the application has loaded. The camera and canvas
 * come first and are published through their managers, so nodes made afterwards can already reach
 * them.
 */
#include "framework/managers/ScenesManager.hpp"

#include <algorithm>

#include "framework/entities/Text.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/CameraManager.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/presentations/Presentation.hpp"

namespace vantor::framework {
void ScenesManager::Initialise() {
    Events::ApplicationLoaded += Function<&OnApplicationLoaded>();
}

void ScenesManager::OnApplicationLoaded() {
    CameraManager::camera = &TemplatesManager::Instantiate<Camera>(cameraTemplate);
    Canvas& canvas = TemplatesManager::Instantiate<Canvas>(canvasTemplate);
    CanvasManager::canvas = &canvas;
    for (const engine::Template* t : TemplatesManager::GetTemplates<Node>({miscFolder})) TemplatesManager::Instantiate(*t);

    std::vector<Presentation*> presentations;
    for (const engine::Template* t : TemplatesManager::GetTemplates<Presentation>())
        presentations.push_back(&dynamic_cast<Presentation&>(TemplatesManager::Instantiate(*t)));
    // The sort is stable, so equal orders keep template order: A(2), B(1), C(2) are parented as B,
    // A, C.
    std::stable_sort(presentations.begin(), presentations.end(),
                     [](const Presentation* a, const Presentation* b) { return a->orderInParent < b->orderInParent; });
    for (Presentation* p : presentations) p->SetParent(&canvas, false);
}

}  // namespace vantor::framework
