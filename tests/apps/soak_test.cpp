// A soak: 200 autopilot runs in one process, each a fresh start of the game on one save. Whatever a
// run leaves behind would pile up; peak memory may grow by less than 5% from the 20th run on.

#include "apps/autopilot_driver.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(AutopilotSoak, TwoHundredRunsKeepPeakMemoryFlat) {
    ASSERT_LEVEL_CONTENT();
    enginetest::TempFolder save;
    busgame::BootOptions boot;
    boot.saveDir = save.Path().string();
    boot.seed = 11;
    boot.deterministic = true;
    long peakAt20 = 0;
    for (int run = 1; run <= 200; ++run) {
        const busgame::AutopilotRunResult result = busgame::BootAndPlay(boot);
        ASSERT_TRUE(result.completed) << "run " << run << " stuck: " << result.stuck;
        if (run == 20) {
            peakAt20 = PeakKilobytes();
        }
    }
    const long peakAt200 = PeakKilobytes();
    RecordProperty("peak_kb_at_20", static_cast<int>(peakAt20));
    RecordProperty("peak_kb_at_200", static_cast<int>(peakAt200));
    EXPECT_LT(static_cast<double>(peakAt200), static_cast<double>(peakAt20) * 1.05)
        << "peak memory grew from " << peakAt20 << " kB after 20 runs to " << peakAt200 << " kB after 200";
}

} // namespace
