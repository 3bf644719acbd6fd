/*
 * Ties engine component classes to the text names that data uses for them, with one direct call
 * per class into the shared ComponentRegistry. Nothing here registers itself through static
 * objects, so this code adds no names until the function has run; it must run before templates
 * that use these names are built. Node classes go into the same registry by another path,
 * NodeTypes::Register, which asks the class for its name instead of taking a literal.
 */
#include "framework/managers/EngineComponents.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "engine/ui/Text.hpp"

namespace vantor::framework {

void RegisterEngineComponents() {
    using engine::ComponentRegistry;
    // The literal is the contract with the data, not the C++ class name: a class can be renamed
    // freely while its string stays, but changing a string breaks the templates that spell it the
    // old way.
    ComponentRegistry::Register<engine::Animator>("Animator");
    ComponentRegistry::Register<engine::AudioListener>("AudioListener");
    ComponentRegistry::Register<engine::AudioSource>("AudioSource");
    // Colliders go in shape by shape. engine::Collider, the type Pool gathers them by, gets no
    // name here, so data has to name a specific shape.
    ComponentRegistry::Register<engine::BoxCollider>("BoxCollider");
    ComponentRegistry::Register<engine::CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<engine::MeshCollider>("MeshCollider");
    ComponentRegistry::Register<engine::SphereCollider>("SphereCollider");
    ComponentRegistry::Register<engine::Rigidbody>("Rigidbody");
    ComponentRegistry::Register<engine::Camera>("Camera");
    ComponentRegistry::Register<engine::Light>("Light");
    ComponentRegistry::Register<engine::LineRenderer>("LineRenderer");
    ComponentRegistry::Register<engine::MeshFilter>("MeshFilter");
    ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<engine::ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<engine::TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<engine::Canvas>("Canvas");
    ComponentRegistry::Register<engine::CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<engine::Image>("Image");
    ComponentRegistry::Register<engine::RawImage>("RawImage");
    ComponentRegistry::Register<engine::RectTransform>("RectTransform");
    ComponentRegistry::Register<engine::SkeletonGraphic>("SkeletonGraphic");
    ComponentRegistry::Register<engine::Text>("Text");
}

}  // namespace vantor::framework
