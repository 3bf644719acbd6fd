// What racers ask of course elements is answered by the element classes: a new kind of
// element is one class and one registration line, and no racer code names it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/World.hpp"
#include "engine/io/ComponentRegistry.hpp"
#include "framework/managers/NodeTypes.hpp"
#include "game/entities/bots/Bot.hpp"
#include "game/generation/GenerationElement.hpp"
#include "game/generation/obstacles/HazardTypes.hpp"
#include "game/generation/StickSpawnTrigger.hpp"
#include "game/generation/WorldTypes.hpp"
#include "game/generation/obstacles/Obstacle.hpp"

using namespace vantor::application;
using vantor::framework::NodeTypes;

namespace {

// Place 1 of 2: the class, with its name and its answers.
class TestRamp : public generation::Obstacle {
public:
    // Registration and lookup both go by this string, so it must match the name that the test
    // searches for.
    std::string_view TypeName() const override { return "Vantor.Application.Generation.TestRamp"; }
    bool IsHarmlessToTouch() const override { return true; }
    bool IsMeantToBeTouched() const override { return true; }
};

// A class that forgot to name itself answers with its base class's name.
class Unnamed : public generation::Obstacle {};

// Follows one registration through its uses: lookup by name, the type check against Obstacle,
// creation as a component, and the bots' question to the resulting object.
TEST(ElementTraits, ANewObstacleClassNeedsItsClassAndOneRegistration) {
    NodeTypes::Register<TestRamp>();  // place 2 of 2

    const auto* type = NodeTypes::Find("Vantor.Application.Generation.TestRamp");
    // Fatal on purpose, since the next line dereferences the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->Is<generation::Obstacle>());
    engine::World world;
    auto& go = world.CreateObject("ramp");
    engine::ComponentRegistry::Create("Vantor.Application.Generation.TestRamp", go);  // as a template would
    EXPECT_TRUE(entities::Bot::IsHarmless(go)) << "the bots' look-ahead asks the class";
    auto& other = world.CreateObject("plain");
    // An object with no course element on it has nobody to answer for it and counts as not
    // harmless.
    EXPECT_FALSE(entities::Bot::IsHarmless(other));
}

// Covers two ways a name can be wrong: one passed in that differs from TypeName(), and one merely
// inherited. Both must throw a logic_error at registration.
TEST(ElementTraits, ANameThatIsNotTheClassesOwnIsRefused) {
    EXPECT_THROW(NodeTypes::Register<TestRamp>("Vantor.Application.Generation.Ramp"), std::logic_error);
    try {
        // Unnamed inherits TypeName() from Obstacle, so accepting it would file two classes under
        // one name.
        NodeTypes::Register<Unnamed>();
        FAIL() << "registered a class under its base class's name";
    } catch (const std::logic_error& e) {
        // The text is checked too, because other logic_errors could come from the same call and
        // would hide a lost check.
        EXPECT_NE(std::string(e.what()).find("has no TypeName() of its own"), std::string::npos) << e.what();
    }
}

// The shipped classes answer what the racers used to look up in lists of names.
TEST(ElementTraits, ShippedElementsAnswerAsTheRacersExpect) {
    // The table needs both registrations to have run, as its names are looked up in the registry
    // and an absent one ends the test.
    generation::RegisterHazardTypes();
    generation::RegisterWorldTypes();
    struct Case {
        const char* name;
        // The five answers are independent of each other. Trampoline is harmless, meant to be
        // touched and carries a slide, while Springboard is meant to be touched but not harmless.
        // Axe and SawBig answer no to all five.
        bool harmless, meant, slide, gap, moves;
    };
    const Case cases[] = {
        {"Trampoline", true, true, true, false, false},
        {"Springboard", false, true, false, false, false},
        {"AccelerationBoard", true, false, false, false, false},
        {"Plank", true, false, false, false, false},
        {"BotJumpTrigger", true, false, false, false, false},
        {"Box", true, false, false, false, false},
        {"BowlingPin", true, false, false, false, false},
        {"BigJellyBoard", false, true, false, false, false},
        {"DecelerationBoard", false, true, false, false, false},
        {"PortalsPair", false, true, false, false, false},
        {"InvisibleWallBouncer", false, true, false, false, false},
        {"FinishParticle", false, true, false, false, false},
        {"RotatingShaft", false, false, false, false, true},
        {"SlidingShaft", false, false, false, false, true},
        {"Axe", false, false, false, false, false},
        {"SawBig", false, false, false, false, false},
        {"Gap", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Adds the element's name to any failure below, including the fatal ones, which carry no
        // message of their own.
        SCOPED_TRACE(c.name);
        const auto* type = NodeTypes::Find(std::string("Vantor.Application.Generation.") + c.name);
        ASSERT_NE(type, nullptr);
        // The questions go to the registered prototype, so no world or object is needed. The cast
        // gives null for a type that is not a course element.
        const auto* e = dynamic_cast<const generation::GenerationElement*>(type->prototype.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->IsHarmlessToTouch(), c.harmless);
        EXPECT_EQ(e->IsMeantToBeTouched(), c.meant);
        EXPECT_EQ(e->CarriesASlide(), c.slide);
        EXPECT_EQ(e->IsGapToVault(), c.gap);
        EXPECT_EQ(e->MovesItsParts(), c.moves);
    }
    // The spawn trigger is asked on a temporary of its own, outside the table and without the
    // registry.
    EXPECT_TRUE(generation::StickSpawnTrigger().IsHarmlessToTouch()) << "pole markers never call a vault off";
}

}  // namespace
