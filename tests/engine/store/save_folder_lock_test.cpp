// The save folder's lock: one process at a time, shared within a process, gone with its process,
// and never taken through a link.

#include "engine/store/save_folder_lock.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SaveFolderLock;
using Status = SaveFolderLock::Status;

// Two pipes fix the order of events: the child reports over `ready` once it has tried for the
// lock, then keeps it until the parent closes `release`. No step relies on a sleep.
TEST(SaveFolderLock, ASecondProcessIsToldWhoUsesTheFolderUntilThatProcessEnds) {
    enginetest::TempFolder folder;
    const fs::path saves = folder / "saves";
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        // The child must drop its own copy of this write end. While any copy stays open, the read
        // below can't see end of file, and the child would wait for ever.
        close(release[1]);
        const SaveFolderLock::Result held = SaveFolderLock::Acquire(saves);
        const char status = held.status == Status::Held ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = write(ready[1], &status, 1);
        char wait = 0;
        [[maybe_unused]] const ssize_t released = read(release[0], &wait, 1); // until the parent closes it
        // `_exit` runs no destructors, so `held` is never released by code: the lock goes only
        // because the process ends, which is the case under test. It also keeps the child out of
        // the rest of the test run.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies before reporting makes the read below
    // return 0 and fail the assertion, rather than block.
    close(ready[1]);
    close(release[0]);
    char status = 0;
    ASSERT_EQ(read(ready[0], &status, 1), 1);
    ASSERT_EQ(status, 'y');

    const SaveFolderLock::Result second = SaveFolderLock::Acquire(saves);
    EXPECT_EQ(second.status, Status::InUse);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_EQ(second.message, "another busgame (process " + std::to_string(holder) +
                                  ") is using the save folder " + saves.string() + "; close it first");

    close(release[1]);
    int exit = 0;
    // Waiting comes before the next Acquire because closing the pipe only wakes the child; its
    // lock is sure to be gone once it has ended.
    ASSERT_EQ(waitpid(holder, &exit, 0), holder);
    close(ready[0]);
    const SaveFolderLock::Result after = SaveFolderLock::Acquire(saves);
    EXPECT_EQ(after.status, Status::Held) << "the lock went with its process: " << after.message;
}

// A game that has just taken the lock writes its process id a moment later; a second one asking in
// that moment is still told who it is, rather than "another busgame" alone.
TEST(SaveFolderLock, TheHolderIsNamedWhileItIsStillWritingItsProcessId) {
    enginetest::TempFolder folder;
    const fs::path file = folder / SaveFolderLock::kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so a separate open of the same file
    // conflicts with it even inside this process. That lets one process play both holder and
    // newcomer here.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // the lock taken, the file still empty
    // Acquire meets an empty file for about 30 ms, so it can name the holder only if it is still
    // looking when the id arrives.
    std::thread writer([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::string text = std::to_string(getpid()) + "\n";
        [[maybe_unused]] const ssize_t wrote = pwrite(fd, text.data(), text.size(), 0);
    });
    const SaveFolderLock::Result second = SaveFolderLock::Acquire(folder.Path());
    // The thread writes through `fd`, so it must finish before the descriptor is closed.
    writer.join();
    ::close(fd);
    EXPECT_EQ(second.status, Status::InUse);
    EXPECT_EQ(second.message, "another busgame (process " + std::to_string(getpid()) +
                                  ") is using the save folder " + folder.Str() + "; close it first");
}

TEST(SaveFolderLock, OneProcessSharesItsLockButAForkedChildDoesNot) {
    enginetest::TempFolder folder;
    const SaveFolderLock::Result first = SaveFolderLock::Acquire(folder.Path());
    ASSERT_EQ(first.status, Status::Held) << first.message;
    const SaveFolderLock::Result again = SaveFolderLock::Acquire(folder.Path());
    EXPECT_EQ(again.status, Status::Held) << "the program's start and each game it boots hold it together";
    // The same pointer comes back, so both results share one lock object.
    EXPECT_EQ(again.lock, first.lock);

    // A child made by fork() inherits the list of held locks, but it is another process.
    const enginetest::ChildResult child = enginetest::RunInChild(
        [&](int) { return SaveFolderLock::Acquire(folder.Path()).status == Status::InUse ? 0 : 1; });
    // Code 0 means the child was told InUse while `first` still held the lock in the parent.
    EXPECT_EQ(child.code, 0);
}

TEST(SaveFolderLock, ALinkOrAFolderInPlaceOfTheLockFileIsRefused) {
    enginetest::TempFolder folder;
    enginetest::TempFolder elsewhere;
    const fs::path target = elsewhere / "target";
    // The target doesn't exist, so an open that followed the link and created the file would leave
    // `target` behind, which the last check on it would catch.
    fs::create_symlink(target, folder / SaveFolderLock::kFileName);
    const SaveFolderLock::Result linked = SaveFolderLock::Acquire(folder.Path());
    EXPECT_EQ(linked.status, Status::Refused);
    EXPECT_NE(linked.message.find("is a symbolic link"), std::string::npos) << linked.message;
    EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "nothing is made where the link leads";

    enginetest::TempFolder other;
    fs::create_directory(other / SaveFolderLock::kFileName);
    EXPECT_EQ(SaveFolderLock::Acquire(other.Path()).status, Status::Refused);
}

TEST(SaveFolderLock, AFolderThatCannotBeMadeIsNotLockedAndSaysWhy) {
    enginetest::TempFolder folder;
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // path below needs a folder. That fails for root too, unlike a test built on permission bits.
    std::ofstream(folder / "a-file") << "x";
    const SaveFolderLock::Result result = SaveFolderLock::Acquire(folder / "a-file" / "busgame");
    EXPECT_EQ(result.status, Status::NotLocked);
    EXPECT_NE(result.message.find("a-file"), std::string::npos) << result.message;
}

} // namespace
