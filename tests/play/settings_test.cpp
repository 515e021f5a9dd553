// The player's settings a level reads when it starts, and what a finished level gives: the relaxed
// timer, the camera's distance, colour-safe markers; the best time, the stars and the coins of the
// run. Each setting left at its default plays as the design does (the flow tests hold that).

#include "controls/ArrowLookAt.h"
#include "engine/media/shape.h"
#include "engine/model/model_library.h"
#include "engine/model/model_renderer.h"
#include "engine/ui/icon.h"
#include "engine/ui/theme.h"
#include "play/BoxChecker.h"
#include "play/RouteGuidance.h"
#include "play/marker_colours.h"
#include "progress/progress_keys.h"
#include "tests/play/play_fixture.h"

#include <gtest/gtest.h>

namespace playtest {
namespace {

using SettingsTest = PlayTest;

TEST_F(SettingsTest, TheRelaxedTimerGivesEveryLimitHalfAsMuchAgain) {
    levels[0].properties->timedata = 2.0f;
    // The setting is read when the level starts, so it has to be stored before SpawnBus. The limit
    // then becomes 2 × 1.5 = 3 s.
    store->SetInt(progress::kRelaxedTimer, 1);
    SpawnBus();
    EXPECT_EQ(timeText->text, "3");
    Wait(2.5);
    EXPECT_EQ(HeavyCount(), 0) << "past the level's own limit, inside the relaxed one";
    EXPECT_EQ(levels[0].properties->timedata, 2.0f) << "the level's own limit is kept";
    // 2.5 + 0.7 = 3.2 s, just past the relaxed limit. The single heavy haptic is the sign used
    // here that time has run out.
    Wait(0.7);
    EXPECT_EQ(HeavyCount(), 1);
}

TEST_F(SettingsTest, AFinishedLevelKeepsItsBestTimeAndStarsAndShowsTheCoinsItEarned) {
    auto& coins = world().CreateObject("Coins", completePanel).AddComponent<engine::Text>();
    ui->completeCoinsText = &coins;
    std::vector<engine::Icon*> stars;
    for (int i = 0; i < 3; ++i) {
        stars.push_back(&world().CreateObject("Star", completePanel).AddComponent<engine::Icon>());
        // The panel gets the icons in this order and lights them from the front, so index 2 is the
        // one left unlit by two stars.
        ui->completeStars.emplace_back(stars.back());
    }
    store->SetInt(progress::kLevelSelected, 1);
    // Three is stored because this run earns two: the panel and the store must then show different
    // numbers, which tells a run's stars from the best ones.
    store->SetInt(progress::StarsKey(1), 3); // an earlier run's
    levels[1].properties->timedata = 100.0f;
    SpawnBus();
    // 60 s of 100 leaves 40, at least a quarter of the limit but less than half, which gives two
    // stars.
    Wait(60.0);
    manager->LevelComplete();
    Wait(2.1);
    // The panel is open by now but the count has not finished. Only after a further
    // kCoinCountSeconds is the full sum certain to stand there.
    EXPECT_NE(coins.text, "+1010") << "the coins count up on the panel";
    Wait(GamePlayUIManager::kCoinCountSeconds);
    EXPECT_EQ(coins.text, "+1010") << "what this run paid: 10 and a hundred times 10";
    // The panel shows this run's two stars (40 of 100 s left), not the best of every run.
    EXPECT_EQ(stars[0]->color, engine::theme::kAccent);
    EXPECT_EQ(stars[1]->color, engine::theme::kAccent);
    EXPECT_EQ(stars[2]->color, GamePlayUIManager::kUnearnedStar);
    EXPECT_EQ(progress::Stars(*store, 1), 3) << "stars are never taken back";
    // Time advances in whole frames, so the measured run can miss 60 s by a fraction of a frame or
    // so; hence the tolerance.
    EXPECT_NEAR(progress::BestTime(*store, 1), 60.0f, 0.05f);
    EXPECT_EQ(progress::BestTime(*store, 0), 0.0f);
}

TEST_F(SettingsTest, AFastRunKeepsItsTimeAndEveryStar) {
    store->SetInt(progress::kLevelSelected, 1);
    // No limit is set in this test, so the fixture's own applies. 210 s of 240 are left at the
    // finish, well over the half that three stars need.
    SpawnBus();
    Wait(30.0);
    manager->LevelComplete();
    Wait(2.1);
    EXPECT_NEAR(progress::BestTime(*store, 1), 30.0f, 0.05f);
    EXPECT_EQ(progress::Stars(*store, 1), 3) << "30 s of 240";
    // The time belongs to the selected level 1. Level 0 still reads 0, the value for no time kept.
    EXPECT_EQ(progress::BestTime(*store, 0), 0.0f);
}

TEST_F(SettingsTest, StarsCountTheLevelsOwnLimitUnderTheRelaxedTimer) {
    // With the relaxed timer this level runs for 4 × 1.5 = 6 s, so a finish at 5 s still counts as
    // a completion. Against the level's own 4 s no time is left, and one star is given.
    levels[0].properties->timedata = 4.0f;
    store->SetInt(progress::kRelaxedTimer, 1);
    SpawnBus();
    Wait(5.0); // past 4 s, inside 6 s
    manager->LevelComplete();
    Wait(2.1);
    EXPECT_EQ(progress::Stars(*store, 0), 1);
}

TEST_F(SettingsTest, TheCameraDistanceMovesTheVehicleCameraAlongItsLineOfSight) {
    struct Row {
        float stored;
        float share;
    };
    // A stored 0 reads as never set and leaves the camera as it is, 1.5 is used as stored, and
    // 0.25 is below the lowest share and is raised to kMinCameraDistance.
    const Row rows[] = {{0.0f, 1.0f}, {1.5f, 1.5f}, {0.25f, progress::kMinCameraDistance}};
    for (const Row& row : rows) {
        store->SetFloat(progress::kCameraDistance, row.stored);
        // Each row needs a new camera, since the manager scales the one it is given in place.
        // Distance and height are noted before the manager exists, so they are the unscaled
        // values. Both must change by the same share, or the camera's angle to the bus would
        // change.
        auto& camera = world().CreateObject("Camera").AddComponent<engine::FollowCamera>();
        const float distance = camera.distance;
        const float height = camera.height;
        {
            // vehicleCamera is set inside the batch, so the manager already has its camera when
            // the batch ends. No bus is needed for this step.
            engine::World::LifecycleBatch batch(world());
            auto& gm = world().CreateObject("Manager").AddComponent<GameManager>();
            gm.vehicleCamera = &camera;
        }
        EXPECT_FLOAT_EQ(camera.distance, distance * row.share) << row.stored;
        EXPECT_FLOAT_EQ(camera.height, height * row.share) << row.stored;
    }
}

TEST_F(SettingsTest, ColourSafeMarkersRecolourTheStopTheBayAndTheArrowOnly) {
    auto& stopShape = levels[0].stop->AddComponent<engine::Shape>();
    auto& bayShape = levels[0].marker->AddComponent<engine::Shape>();
    // The alpha of 0.5 is there to be kept: only red, green and blue may come from kBay.
    bayShape.color = {1.0f, 0.85f, 0.1f, 0.5f};
    auto& arrow = world().CreateObject("Arrow", &busProperties->Owner());
    // ArrowLookAt sits on the parent and the shape on its child, so the recolouring has to reach
    // below the object that carries the component.
    arrow.AddComponent<ArrowLookAt>();
    auto& arrowShape = world().CreateObject("Head", &arrow).AddComponent<engine::Shape>();
    auto& road = world().CreateObject("Road", &levels[0].properties->Owner()).AddComponent<engine::Shape>();
    const engine::Color roadColour = road.color;
    // A cone in the bay, as the levels place them: a box that watches it, the cone a body inside.
    auto& coneBox = world().CreateObject("ConeBox", &levels[0].bay->Owner());
    coneBox.AddComponent<BoxChecker>();
    auto& boxShape = coneBox.AddComponent<engine::Shape>();
    auto& cone = world().CreateObject("Cone", &coneBox);
    cone.AddComponent<engine::RigidBody>();
    auto& coneShape = cone.AddComponent<engine::Shape>();
    coneShape.color = {1.0f, 0.45f, 0.05f, 1.0f};
    const engine::Color boxColour = boxShape.color;

    store->SetInt(progress::kColourSafe, 1);
    SpawnBus();
    EXPECT_EQ(stopShape.color, marker_colours::kStop);
    const engine::Color bay = marker_colours::kBay;
    EXPECT_EQ(bayShape.color, (engine::Color{bay.r, bay.g, bay.b, 0.5f})) << "see-through stays see-through";
    EXPECT_EQ(arrowShape.color, marker_colours::kArrow);
    EXPECT_EQ(road.color, roadColour);
    EXPECT_EQ(coneShape.color, (engine::Color{1.0f, 0.45f, 0.05f, 1.0f}))
        << "a cone keeps its keep-clear orange";
    EXPECT_EQ(boxShape.color, boxColour);
}

// The markers drawn by models: their marking paints take the colours (the arrow's glow too), the
// other materials of a model below a marker (the bay's sign) and the road's models keep theirs.
TEST_F(SettingsTest, ColourSafeMarkersRepaintTheMarkersModelsOnly) {
    auto library = std::make_unique<engine::ModelLibrary>();
    // A model here is only a list of named materials, with no shape to draw, which is enough to
    // look up colours by material. The lambda holds `library` by reference, so it must not be
    // called once the pointer has been moved into the world.
    const auto made = [&](const char* address, std::initializer_list<const char*> materials) {
        auto model = std::make_shared<engine::Model>();
        for (const char* name : materials) {
            model->materials.push_back({name});
        }
        library->Add(address, model);
    };
    made("stop_area", {"LineYellow"});
    made("bay_lines", {"LineWhite"});
    made("bay_sign", {"Metal", "SignBlue"});
    made("arrow", {"Arrow", "ArrowEdge"});
    // The road has a LineWhite as the bay's lines do, so the material's name alone cannot decide
    // the repaint: it also matters what the model hangs under.
    made("road", {"Asphalt", "LineWhite"});
    world().Provide<engine::ModelLibrary>(std::move(library));
    const auto shown = [&](engine::SceneObject* parent, const char* name, const char* model) {
        auto& renderer = world().CreateObject(name, parent).AddComponent<engine::ModelRenderer>();
        renderer.model = model;
        return &renderer;
    };
    engine::ModelRenderer* stop = shown(levels[0].stop, "Marking", "stop_area");
    engine::ModelRenderer* bay = shown(levels[0].marker, "Lines", "bay_lines");
    engine::ModelRenderer* sign = shown(levels[0].marker, "Sign", "bay_sign");
    auto& arrowObject = world().CreateObject("Arrow", &busProperties->Owner());
    arrowObject.AddComponent<ArrowLookAt>();
    engine::ModelRenderer* arrow = shown(&arrowObject, "Head", "arrow");
    engine::ModelRenderer* road = shown(&levels[0].properties->Owner(), "Road", "road");

    store->SetInt(progress::kColourSafe, 1);
    SpawnBus();
    // ColorOf takes a material's index, so the name is first looked up in the renderer's model.
    // The library must therefore know the model's address by then.
    const auto colour = [](const engine::ModelRenderer* r, const char* material) {
        return r->ColorOf(r->GetModel()->FindMaterial(material));
    };
    EXPECT_EQ(colour(stop, "LineYellow"), marker_colours::kStop);
    EXPECT_EQ(colour(bay, "LineWhite"), marker_colours::kBay);
    EXPECT_EQ(colour(arrow, "Arrow"), marker_colours::kArrow);
    EXPECT_NE(colour(arrow, "ArrowEdge"), engine::Color::White()) << "the rim too";
    const engine::Color glow = arrow->EmissiveOf(arrow->GetModel()->FindMaterial("Arrow"));
    EXPECT_GT(glow.r, glow.g) << "the arrow glows vermillion, not green";
    // The sign hangs under the same marker as the lines but has no marking paint. Checking for
    // overrides is stricter than comparing colours: nothing at all may have been set on this
    // renderer.
    EXPECT_FALSE(sign->HasOverrides()) << "the sign keeps its colours";
    EXPECT_FALSE(road->HasOverrides()) << "the road is no marker";
}

TEST_F(SettingsTest, ColourSafeMarkersPaintTheWayAsTheArrowAndTheBaysBeaconAsTheBay) {
    auto library = std::make_unique<engine::ModelLibrary>();
    for (const auto& [address, material] :
         {std::pair{"guide_chevron", "Guide"}, std::pair{"bay_beacon", "Beacon"}}) {
        auto model = std::make_shared<engine::Model>();
        model->materials.push_back({material});
        library->Add(address, model);
    }
    world().Provide<engine::ModelLibrary>(std::move(library));
    store->SetInt(progress::kColourSafe, 1);
    auto& guidanceObject = world().CreateObject("Guidance");
    // The object stays off while its children and the component are put together. Switching it on
    // at the end starts RouteGuidance with marks and beacon already in place; no bus is spawned,
    // so the repaint must come from that activation alone.
    guidanceObject.SetActive(false);
    auto& mark = world().CreateObject("Mark", &guidanceObject).AddComponent<engine::ModelRenderer>();
    mark.model = "guide_chevron";
    auto& beacon = world().CreateObject("Beacon", &guidanceObject).AddComponent<engine::ModelRenderer>();
    beacon.model = "bay_beacon";
    auto& guidance = guidanceObject.AddComponent<RouteGuidance>();
    guidance.marks.emplace_back(&mark.Owner());
    guidance.beacon = &beacon.Owner();
    guidanceObject.SetActive(true);
    const auto colour = [](const engine::ModelRenderer& r, const char* material) {
        return r.ColorOf(r.GetModel()->FindMaterial(material));
    };
    EXPECT_EQ(colour(mark, "Guide"), marker_colours::kArrow);
    EXPECT_EQ(colour(beacon, "Beacon"), marker_colours::kBay);
}

TEST_F(SettingsTest, MarkersKeepTheLevelsColoursByDefault) {
    auto& stopShape = levels[0].stop->AddComponent<engine::Shape>();
    // The shape gets a colour of its own, and the colour-safe key is not stored. The colour must
    // come through SpawnBus unchanged.
    stopShape.color = {0.1f, 0.3f, 0.9f, 1.0f};
    SpawnBus();
    EXPECT_EQ(stopShape.color, (engine::Color{0.1f, 0.3f, 0.9f, 1.0f}));
}

} // namespace
} // namespace playtest
