// The scene at load: the camera, the canvas, every template under Misc, then every
// presentation under the canvas in ascending orderInParent (equal orders keep their
// template order), so a later one draws over an earlier one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/Templates.hpp"
#include "framework/entities/Text.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/CameraManager.hpp"
#include "framework/managers/CanvasManager.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "framework/managers/ScenesManager.hpp"
#include "framework/managers/TemplatesManager.hpp"
#include "framework/presentations/Screen.hpp"

using namespace vantor::framework;
namespace fs = std::filesystem;

namespace {

// Stands for a presentation whose place among its siblings comes from the orderInParent in its
// template. The test finds it under the canvas by this type.
class Panel : public Screen {
public:
    std::string_view TypeName() const override { return "Test.Scene.Panel"; }
};
class Prop : public Node {
public:
    std::string_view TypeName() const override { return "Test.Scene.Prop"; }
};

// Writes a small set of templates to a temporary folder, loads the scene from it and compares the
// children of the canvas with the expected drawing order.
TEST(ScenesManager, BuildsTheCameraCanvasMiscAndThePresentationsInTheirOrder) {
    const fs::path root = fs::temp_directory_path() / ("leapline-scene-" + std::to_string(::getpid()));
    // Removes what an earlier run with the same process id may have left, since stray templates
    // would add nodes to the scene.
    fs::remove_all(root);
    auto write = [&root](const std::string& rel, const std::string& text) {
        // A file stream does not create folders, so they are made first. The stream on the next
        // line is a temporary that closes at the end of its statement, so the text is on disk
        // before loading starts.
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("Templates/Cameras/camera.main.yaml", "name: camera.main\ncomponents:\n  - class: Vantor.Framework.Camera\n");
    write("Templates/Canvas/canvas.yaml", "name: canvas\ncomponents:\n  - class: Vantor.Framework.Canvas\n");
    write("Templates/Misc/prop.yaml", "name: prop\ncomponents:\n  - class: Test.Scene.Prop\n");
    // Named so that the template order is none of the draw orders.
    const std::vector<std::pair<std::string, int>> panels{{"a.top", 40}, {"b.back", 5}, {"c.middle", 20}, {"d.middle.too", 20}, {"e.front", 30}};
    for (const auto& [name, order] : panels)
        write("Templates/Screens/" + name + ".yaml", "name: " + name + "\ncomponents:\n  - class: Test.Scene.Panel\n" +
                                                         "    orderInParent: " + std::to_string(order) + "\n");
    // The templates refer to their components by these names, so the types have to be registered
    // before the scene is loaded.
    NodeTypes::Register<Camera>("Vantor.Framework.Camera");
    NodeTypes::Register<Canvas>("Vantor.Framework.Canvas");
    NodeTypes::Register<Panel>("Test.Scene.Panel");
    NodeTypes::Register<Prop>("Test.Scene.Prop");
    engine::Resources::SetRoots({root});
    // Drops templates held from before, so that the scene is built from the new root.
    engine::Templates::Clear();
    engine::World world;

    ScenesManager::Initialise();
    Events::ApplicationLoaded.Call();

    ASSERT_NE(CameraManager::camera, nullptr);
    ASSERT_NE(CanvasManager::canvas, nullptr);
    std::vector<std::string> drawn;
    // Children are visited in drawing order, and those without a Panel are skipped.
    for (engine::Transform* child : CanvasManager::canvas->transform().children())
        if (child->gameObject().GetComponent<Panel>()) drawn.push_back(child->gameObject().name());
    const std::vector<std::string> expected{"b.back", "c.middle", "d.middle.too", "e.front", "a.top"};
    // A wrong count ends the test here, because the loop below indexes both lists.
    ASSERT_EQ(drawn.size(), expected.size());
    // A substring is enough, so an object's name may hold more than the template's name.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NE(drawn[i].find(expected[i]), std::string::npos) << i;
    int props = 0;
    for (Node* n : TemplatesManager::instances()) props += dynamic_cast<Prop*>(n) ? 1 : 0;
    EXPECT_EQ(props, 1) << "every Misc template is made once";

    // Instances, templates and resource roots are shared state; they are reset so that later tests
    // do not depend on the folder deleted here.
    TemplatesManager::Clear();
    engine::Templates::Clear();
    engine::Resources::ResetToDefaults();
    fs::remove_all(root);
}

}  // namespace
