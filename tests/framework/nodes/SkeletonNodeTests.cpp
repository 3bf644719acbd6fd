/*
 * Plays a looping skeleton animation frame by frame in a small world and checks that its event and
 * its completion callback fire once per pass, and that pausing the node stops further completions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/ui/SkeletonGraphic.hpp"
#include "framework/entities/SkeletonNode.hpp"
#include "framework/events/Events.hpp"

using namespace vantor::framework;

// The authored hint skeleton: a 1.6 s "Idle" with a "Press" event at 0.58 s.
TEST(SkeletonNode, RaisesEventsAndCompletesOncePerPass) {
    engine::Resources::ResetToDefaults();
    engine::World world;
    // The object starts inactive so that the skeleton name is set and both components are attached
    // before activation wakes the node.
    auto& go = world.CreateObject("hint", nullptr, false);
    auto& graphic = go.AddComponent<engine::SkeletonGraphic>();
    graphic.skeletonName = "rate.hint";
    auto& node = go.AddComponent<SkeletonNode>();
    go.SetActive(true);
    ASSERT_TRUE(node.isCreated()) << "a skeleton node wakes created";

    std::vector<std::string> events;
    int owner = 0;
    auto handler = Event<const std::string&>::Subscriber::Lambda(&owner, [&](const std::string& t) { events.push_back(t); });
    Events::SkeletonEvent += handler;
    int completions = 0;
    node.StartAnimation(0, "Idle", true, [&] { ++completions; });
    // Passes end at 1.6 s and 3.2 s; a third "Press" would come only at 3.78 s, after the last
    // frame.
    for (int i = 0; i < 200; ++i) world.Frame(1.0f / 60.0f);  // 3.33 s: two whole passes
    Events::SkeletonEvent -= handler;
    EXPECT_EQ(events, (std::vector<std::string>{"Press", "Press"}));  // at 0.58 s and 2.18 s
    EXPECT_EQ(completions, 2);

    node.PauseAnimations();
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(completions, 2) << "paused tracks stand still";
}
