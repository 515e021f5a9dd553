// The showroom's card: the name and figures of the bus on show, read from the buses' templates
// through the content catalogue (whose worker thread reads them); and the figures the shipped buses
// keep for it, which must be what each of them does when driven on the flat.

#include "apps/all_components.h"
#include "engine/content/content_catalogue.h"
#include "engine/content/data_folder.h"
#include "engine/content/scene_file.h"
#include "engine/store/memory_progress_store.h"
#include "frontend/MainMenuScript.h"
#include "frontend/ShowroomCard.h"
#include "tests/support/driving_figures.h"
#include "tests/support/engine_test.h"
#include "tests/support/physics_scenes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

class ShowroomCardTest : public enginetest::EngineTest {
protected:
    ShowroomCardTest() {
        busgame::RegisterAllComponents(world().Types());
        world().Provide<engine::ProgressStore>(
            std::make_unique<engine::MemoryProgressStore>(world().Logger()));
    }

    // A catalogue of the given address -> template text, and the card over it; the menu's bus on show is
    // `menu->m_currentCar`.
    void Open(const std::map<std::string, std::string>& templates) {
        engine::ContentIndex index;
        index.folder = m_folder.Path().string();
        index.label = "catalogue.json";
        for (const auto& [address, text] : templates) {
            std::ofstream(m_folder.Path() / (address + ".json")) << text;
            index.files[address] = address + ".json";
        }
        catalogue = &world().Provide<engine::ContentCatalogue>(
            std::make_unique<engine::ContentCatalogue>(world(), std::move(index)));
        // The menu's controller, for the bus on show only: its panels are not there, which it logs.
        menu = &world().CreateObject("MenuController").AddComponent<MainMenuScript>();
        card = &world().CreateObject("BusCard").AddComponent<ShowroomCard>();
        card->menu = menu;
        card->buses = {"bus0", "bus1", "bus7"};
        for (engine::Ref<engine::Text>* label :
             {&card->nameText, &card->topSpeedText, &card->accelerationText, &card->lengthText,
              &card->seatsText}) {
            *label = &world().CreateObject("Label", &card->Owner()).AddComponent<engine::Text>();
        }
    }
    // Steps until the catalogue has delivered everything asked for.
    void Settle() {
        for (int i = 0; i < 10; ++i) {
            catalogue->WaitUntilIdle(std::chrono::seconds(5));
            StepFrames(1);
        }
    }
    std::string Shown() const {
        return card->nameText->text + " | " + card->topSpeedText->text + " | " +
               card->accelerationText->text + " | " + card->lengthText->text + " | " + card->seatsText->text;
    }

    enginetest::TempFolder m_folder;
    engine::ContentCatalogue* catalogue = nullptr;
    MainMenuScript* menu = nullptr;
    ShowroomCard* card = nullptr;
};

constexpr const char* kCityCoach = R"({"object": {"name": "bus0", "components": [
    {"type": "BusFacts", "fields": {"busName": "City Coach", "seats": 35, "topSpeedKmh": 88.2,
                                    "zeroTo50Seconds": 8.83}}],
  "children": [{"name": "Body", "components": [{"type": "BoxCollider", "fields": {"size": [2.5, 2.4, 12.04]}}]}]}})";
// A bus made before it had facts: its name from the file, no figures.
constexpr const char* kBareBus = R"({"object": {"name": "bus1"}})";

TEST_F(ShowroomCardTest, ShowsTheBusOnShowAsItsTemplateGivesIt) {
    Open({{"bus0", kCityCoach}, {"bus1", kBareBus}});
    StepFrames(1);
    EXPECT_EQ(Shown(), " |  |  |  | ") << "blank until the templates have come";
    Settle();
    EXPECT_EQ(Shown(), "City Coach | 88 km/h | 8.8 s | 12.0 m | 35");
    EXPECT_EQ(catalogue->LiveHandleCount(), 0u) << "read, and let go";

    struct Row {
        int bus;
        const char* shown;
        const char* why;
    };
    const Row rows[] = {
        {1, "bus1 | - | - | - | -", "a template without the facts: its own name, and a dash for each figure"},
        {2, " |  |  |  | ", "an address the catalogue does not have"},
        {5, " |  |  |  | ", "a bus on show beyond the card's list"},
        {0, "City Coach | 88 km/h | 8.8 s | 12.0 m | 35", "back to the first"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        menu->m_currentCar = row.bus;
        StepFrames(1);
        EXPECT_EQ(Shown(), row.shown);
    }
    EXPECT_TRUE(
        LogContains("ShowroomCard: " + (m_folder.Path() / "bus1.json").string() +
                    ": object \"bus1\", BusFacts.seats: expected a figure for the showroom, found none"))
        << "each missing figure names its file and field";
    EXPECT_TRUE(LogContains(
        "ShowroomCard: " + (m_folder.Path() / "bus1.json").string() +
        ": object \"bus1/Body\", BoxCollider.size: expected a figure for the showroom, found none"));
}

// What the showroom says of each shipped bus is what it does: its top speed and 0-50 km/h measured
// on the flat, as the buses' own test drives them, within the card's rounding (a whole km/h, a tenth
// of a second) and a frame. After a change to how the buses drive, the printed figures go into
// tools/content/buses.py.
class ShowroomFigures : public enginetest::EngineTest {};

TEST_F(ShowroomFigures, AreWhatEachShippedBusDoesOnTheFlat) {
    for (int number = 0; number < MainMenuScript::kBusCount; ++number) {
        SCOPED_TRACE("bus" + std::to_string(number));
        ResetWorld();
        busgame::RegisterAllComponents(world().Types());
        enginetest::ProvidePhysics(world());
        enginetest::MakeGround(world(), 4000.0f);
        const engine::DataFolder folder;
        std::string error;
        const auto description =
            engine::ReadSceneFile(folder.ContentFolder() + "/buses/bus" + std::to_string(number) + ".json",
                                  engine::SceneFileKind::Template, world().Types(), error);
        ASSERT_TRUE(description) << error;
        std::vector<std::string> missing;
        const ShowroomCard::Figures kept = ShowroomCard::Read(*description, missing);
        EXPECT_EQ(missing, std::vector<std::string>{});
        ASSERT_TRUE(kept.topSpeedKmh && kept.zeroTo50Seconds);

        engine::SceneObject* bus = engine::Instantiate(world(), *description).front();
        bus->GetTransform().SetPosition({0.0f, 0.0f, -1900.0f});
        StepSeconds(2.0); // settles on its springs
        const enginetest::DrivingFigures measured =
            enginetest::MeasureDrivingFigures(world(), *bus->GetComponent<engine::CarController>());
        std::cout << "[ showroom ] bus" << number
                  << ": top=" << std::round(measured.topSpeedKmh * 10.0f) / 10.0f
                  << ", zero50=" << std::round(measured.zeroTo50Seconds * 100.0f) / 100.0f << "\n";
        EXPECT_NEAR(*kept.topSpeedKmh, measured.topSpeedKmh, 1.0f);
        EXPECT_NEAR(*kept.zeroTo50Seconds, measured.zeroTo50Seconds, 0.1f + 1.0f / 60.0f);
    }
}

} // namespace
