// The frame as the booted game runs it is the frame docs/ARCHITECTURE.md draws: each phase in
// order, with the services that take part in it, in the order they run. A service that moves (or
// a new one) changes the table, and the document with it.

#include "apps/game_boot.h"
#include "apps/window_loop.h"
#include "engine/scene/service.h"
#include "engine/scene/world.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The window's presenter has no window in a test; a stand-in in its slot.
class PresenterSlot final : public engine::Service {
public:
    engine::FrameSlot Slot() const override { return busgame::kWindowPresenterSlot; }
};

std::string Rows(const engine::World& world) {
    std::ostringstream rows;
    int number = 0;
    for (const engine::World::FrameTableRow& row : world.FrameTable()) {
        rows << "| " << ++number << " | " << row.phase.name << " | " << row.phase.runs << " | ";
        for (std::size_t i = 0; i < row.services.size(); ++i) {
            rows << (i ? ", " : "") << row.services[i];
        }
        rows << (row.phase.services && row.services.empty() ? "none"
                 : row.services.empty()                     ? "-"
                                                            : "")
             << " |\n";
    }
    return rows.str();
}

// The rows of the table between the document's frame-table markers.
std::string DocumentRows() {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    std::string line;
    std::ostringstream rows;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "<!-- frame table: tests/apps/frame_table_test.cpp reads it -->") {
            inside = true;
        } else if (line == "<!-- end of the frame table -->") {
            break;
        } else if (inside && line.rfind("| ", 0) == 0 && line.find("| phase |") == std::string::npos) {
            rows << line << "\n";
        }
    }
    return rows.str();
}

TEST(FrameTable, TheBootedGameRunsTheFrameTheArchitectureDraws) {
    enginetest::TempFolder folder;
    busgame::BootOptions boot;
    boot.saveDir = folder.Path().string();
    boot.recordReplays = true;
    std::string error;
    std::optional<busgame::BootedGame> game = busgame::BootGame(boot, error);
    ASSERT_TRUE(game) << error;
    game->world->Provide<PresenterSlot>(std::make_unique<PresenterSlot>());

    const std::string rows = Rows(*game->world);
    EXPECT_EQ(DocumentRows(), rows) << "docs/ARCHITECTURE.md's frame table should read:\n" << rows;
}

} // namespace
