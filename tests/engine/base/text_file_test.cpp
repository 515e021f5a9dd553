// Reading and writing the files beside a save: what is not a plain file is refused without waiting
// for it (a FIFO would block a read or a write for ever).

#include "engine/base/text_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Each run in a child with a deadline: a read or a write that waits fails the test, rather than
// stopping the test run.
TEST(TextFile, AFifoIsRefusedWithoutWaiting) {
    enginetest::TempFolder folder;
    const fs::path fifo = folder / "notifications.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const engine::LinkPolicy links : {engine::LinkPolicy::Follow, engine::LinkPolicy::Refuse}) {
        const enginetest::ChildResult read =
            enginetest::RunInChildWithin(std::chrono::seconds(10), [&](int report) {
                std::string text;
                std::string error;
                const bool done = engine::ReadTextFile(fifo.string(), text, error, links);
                enginetest::Report(report, error);
                return done ? 1 : 0;
            });
        EXPECT_FALSE(read.timedOut) << "the read waited for a writer";
        EXPECT_EQ(read.code, 0);
        EXPECT_EQ(read.report, fifo.string() + ": cannot be read (not a plain file)");
    }

    // A FIFO in the part's place is refused, not written into (which waits for a reader).
    const fs::path part = folder / "schedule.json.tmp";
    ASSERT_EQ(mkfifo(part.c_str(), 0600), 0);
    const enginetest::ChildResult write =
        enginetest::RunInChildWithin(std::chrono::seconds(10), [&](int report) {
            std::string error;
            const bool done = engine::WriteFileInPlace((folder / "schedule.json").string(), part.string(),
                                                       "{}\n", true, error);
            enginetest::Report(report, error);
            return done ? 1 : 0;
        });
    EXPECT_FALSE(write.timedOut) << "the write waited for a reader";
    EXPECT_EQ(write.code, 0);
    EXPECT_EQ(write.report, part.string() + ": cannot be written (not a plain file)");
    EXPECT_FALSE(fs::exists(folder / "schedule.json"));
    EXPECT_TRUE(fs::is_fifo(part)) << "left where it is";
}

} // namespace
