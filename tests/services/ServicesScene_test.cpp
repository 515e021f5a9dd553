// The services scene as shipped: build index 0 of the current build sets up the ad controller,
// the facade and the reminder, which survive the switch to the menu at build index 1.

#include "engine/content/data_folder.h"
#include "engine/engine_components.h"
#include "services/AdsScript.h"
#include "services/GoogleAdMobController.h"
#include "services/MobileNotificationManager.h"
#include "services/services_module.h"
#include "tests/services/services_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ServicesSceneTest : public servicestest::ServicesTest {};

TEST_F(ServicesSceneTest, TheShippedServicesSceneSetsUpWhatSurvivesTheMenuAndRestart) {
    engine::RegisterEngineComponents(world().Types());
    RegisterServicesComponents(world().Types());
    const engine::DataFolder data;
    std::vector<std::string> build;
    std::string error;
    ASSERT_TRUE(engine::ReadBuildList(data, "current", build, error)) << error;
    ASSERT_GE(build.size(), 2u);
    EXPECT_EQ(build[0], "Services");
    // The menu stands in for itself: only what this scene hands over to is looked at here.
    world().Scenes().SetBuild({build[0], build[1]});
    world().Scenes().SetSource(engine::MakeSceneFileSource(data, world().Types()));
    world().Scenes().RegisterScene(build[1], [](engine::World&) {});
    ASSERT_TRUE(world().Scenes().LoadNow(0));

    StepFrames(2); // the first frame starts everything and asks for the menu at its end
    ASSERT_EQ(world().Scenes().ActiveBuildIndex(), 1);
    ASSERT_TRUE(GoogleAdMobController::_instance);
    ASSERT_TRUE(AdsScript::instance);
    EXPECT_EQ(GoogleAdMobController::_instance->Owner().GetScene(), &world().PersistentScene());
    EXPECT_EQ(AdsScript::instance->Owner().GetScene(), &world().PersistentScene());
    auto* reminder = world().FindObject("MobileNotificationManager");
    ASSERT_TRUE(reminder);
    ASSERT_TRUE(reminder->GetComponent<MobileNotificationManager>());
    EXPECT_FALSE(reminder->GetComponent<MobileNotificationManager>()->messages.empty());
    EXPECT_EQ(notifications->Schedule().notifications.size(), 1u) << "the reminder was scheduled";
    EXPECT_EQ(ads->InitializeCount(), 1);
    EXPECT_EQ(ErrorCount(), 0);

    // Restart loads this scene again: the second controller removes itself, the second facade
    // stays out of the way, and the reminder adds a copy.
    GoogleAdMobController* controller = GoogleAdMobController::_instance.Get();
    AdsScript* facade = AdsScript::instance.Get();
    controller->Restart();
    StepFrames(1);
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 0);
    StepFrames(2);
    EXPECT_EQ(world().Scenes().ActiveBuildIndex(), 1) << "and on to the menu again";
    EXPECT_EQ(GoogleAdMobController::_instance.Get(), controller);
    EXPECT_EQ(AdsScript::instance.Get(), facade);
    EXPECT_EQ(log().Count("Awake in"), 1);
    EXPECT_EQ(log().Count("Awake "), 2);
    EXPECT_EQ(world().PersistentScene().Roots().size(), 4u);
    EXPECT_EQ(ads->InitializeCount(), 1);
}

} // namespace
