/*
 * Boots one game and steps it frame by frame until the frame count is reached, a quit is requested
 * or, when no count was given, the active scene has no root objects.
 */
#include "apps/headless_runner.h"

#include <ostream>

namespace busgame {

int RunHeadless(const BootOptions& boot, int frames) {
    std::string error;
    std::optional<BootedGame> game = BootGame(boot, error);
    if (!game) {
        // BootGame has said why.
        return 1;
    }
    engine::World& world = *game->world;
    for (int frame = 0; (frames == 0 || frame < frames) && !world.IsQuitRequested(); ++frame) {
        StepHeadless(world, boot.deterministic);
        if (frames == 0 && world.ActiveScene().Roots().empty()) {
            break; // nothing to play
        }
    }
    return 0;
}

} // namespace busgame
