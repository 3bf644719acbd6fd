/*
 * Refits a four-cornered mesh to the camera's field of view and aspect on each update, so a zoom
 * or a change of screen shape is followed. The corners are written in the camera's space as they
 * are, so this object has to share the camera's transform.
 */
#include "game/entities/camera/CameraBackground.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/entities/Text.hpp"
#include "framework/managers/CameraManager.hpp"

namespace vantor::application::entities {

void CameraBackground::Update() {
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>("CameraBackground");
        mesh->vertices().resize(4);
        mesh->indices().assign(std::begin(triangles), std::end(triangles));
        if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
        // The sky colour of the location, drawn unlit behind everything.
        if (auto* r = GetComponent<engine::MeshRenderer>(); r && r->sharedMaterials().empty())
            if (auto m = engine::Material::TryFind("Sky")) r->SetSharedMaterial(m);
    }
    engine::Camera* cam = framework::CameraManager::camera ? framework::CameraManager::camera->GetCamera() : nullptr;
    if (!cam) cam = engine::Camera::main();
    // Without a camera or a filter the last quad stays as it was.
    if (!cam || !meshFilter) return;
    // The corners of the full view at 0.99 of the far plane, in the camera's space.
    float z = cam->farClipPlane * 0.99f;
    // Half the view's height at depth z: a 60 degree field and a far plane of 400 give z = 396 and
    // h of about 228.6.
    float h = std::tan(cam->VerticalFieldOfView() * 0.5f * engine::math::Deg2Rad) * z;
    float w = h * cam->aspect();
    vertices[0] = {-w, -h, z};
    vertices[1] = {-w, h, z};
    vertices[2] = {w, h, z};
    vertices[3] = {w, -h, z};
    for (int i = 0; i < 4; ++i) {
        mesh->vertices()[size_t(i)].position = vertices[i];
        mesh->vertices()[size_t(i)].normal = {0, 0, -1};
    }
    mesh->Changed();
    meshFilter->SetSharedMesh(mesh);
}

}  // namespace vantor::application::entities
