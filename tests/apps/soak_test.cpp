// A soak: 200 autopilot runs in one process, each a fresh start of the game on one save. Whatever a
// run leaves behind would pile up: the memory the process holds between runs may grow by less than
// 5% from the first runs to the last.
//
// It is the memory held between runs that is compared, averaged over twenty runs at each end, not
// the peak: a peak is one moment, and on a busy machine one run's worker thread may hold a few
// megabytes a little longer than the others, which says nothing of what the runs leave behind.

#include "apps/autopilot_driver.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The resident set now, from the second field of /proc/self/statm (in pages), once the allocator has
// handed back what it keeps free: otherwise the figure follows when malloc last trimmed its heap.
long ResidentKilobytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(AutopilotSoak, TwoHundredRunsKeepTheMemoryHeldBetweenRunsFlat) {
    ASSERT_LEVEL_CONTENT();
    // One malloc arena: glibc adds an arena for a thread whenever it finds the others busy, at moments
    // no run controls, and each new one holds megabytes of its own.
    mallopt(M_ARENA_MAX, 1);
    enginetest::TempFolder save;
    busgame::BootOptions boot;
    boot.saveDir = save.Path().string();
    boot.seed = 11;
    boot.deterministic = true;
    double early = 0.0; // runs 11 to 30
    double late = 0.0;  // runs 181 to 200
    for (int run = 1; run <= 200; ++run) {
        const busgame::AutopilotRunResult result = busgame::BootAndPlay(boot);
        ASSERT_TRUE(result.completed) << "run " << run << " stuck: " << result.stuck;
        if (run > 10 && run <= 30) {
            early += static_cast<double>(ResidentKilobytes()) / 20.0;
        } else if (run > 180) {
            late += static_cast<double>(ResidentKilobytes()) / 20.0;
        }
    }
    RecordProperty("held_kb_runs_11_to_30", static_cast<int>(early));
    RecordProperty("held_kb_runs_181_to_200", static_cast<int>(late));
    RecordProperty("peak_kb", static_cast<int>(PeakKilobytes()));
    EXPECT_LT(late, early * 1.05) << "the memory held between runs grew from " << early
                                  << " kB (runs 11 to 30) to " << late << " kB (runs 181 to 200)";
}

} // namespace
