// The window's full-screen choice in the save folder: kept and read back, written as the save's
// other files are (owner-only, never through a link), and never waited for.

#include "apps/window_choice.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(WindowChoice, TheChoiceIsKeptOwnerOnlyAndReadBack) {
    enginetest::TempFolder folder;
    const fs::path save = folder / "save";
    EXPECT_FALSE(busgame::RemembersFullscreen(save)) << "no file: the window";
    std::string error;
    ASSERT_TRUE(busgame::RememberFullscreen(save, true, error)) << error;
    EXPECT_TRUE(busgame::RemembersFullscreen(save));
    struct stat info {};
    ASSERT_EQ(stat((save / busgame::kWindowChoiceFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777u, 0600u) << "owner-only, whatever the umask";
    ASSERT_TRUE(busgame::RememberFullscreen(save, false, error)) << error;
    EXPECT_FALSE(busgame::RemembersFullscreen(save));
}

// F11 under a link in place of window.cfg once overwrote the file it led to.
TEST(WindowChoice, ALinkInPlaceOfTheFileIsReplacedAndWhatItLedToIsLeftAlone) {
    enginetest::TempFolder folder;
    enginetest::TempFolder elsewhere;
    const fs::path target = elsewhere / "precious.txt";
    std::ofstream(target) << "fullscreen yes\n";
    fs::create_symlink(target, folder / busgame::kWindowChoiceFile);
    EXPECT_FALSE(busgame::RemembersFullscreen(folder.Path())) << "a link is not read through";
    std::string error;
    ASSERT_TRUE(busgame::RememberFullscreen(folder.Path(), false, error)) << error;
    std::ifstream in(target);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "fullscreen yes") << "the file the link led to is untouched";
    EXPECT_FALSE(fs::is_symlink(folder / busgame::kWindowChoiceFile));
}

// A FIFO in place of window.cfg once hung the start for ever, waiting for a writer. Run in a child
// with a deadline, so that a hang fails the test.
TEST(WindowChoice, AFifoInPlaceOfTheFileIsNotWaitedFor) {
    enginetest::TempFolder folder;
    ASSERT_EQ(mkfifo((folder / busgame::kWindowChoiceFile).c_str(), 0600), 0);
    const enginetest::ChildResult child = enginetest::RunInChildWithin(
        std::chrono::seconds(10), [&](int) { return busgame::RemembersFullscreen(folder.Path()) ? 1 : 0; });
    EXPECT_FALSE(child.timedOut) << "the read waited for a writer";
    EXPECT_EQ(child.code, 0) << "the window";
}

} // namespace
