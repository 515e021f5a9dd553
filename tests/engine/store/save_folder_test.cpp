/*
 * Checks how the save folder's path is chosen and how the folder is made. The path tests set the
 * environment and compare the answer: a given option comes first, then XDG_DATA_HOME if it is
 * absolute, then HOME. The last test makes real folders inside a temporary one, and reads their
 * permission bits and the error texts.
 */
#include "engine/store/save_folder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using enginetest::ScopedEnv;

TEST(SaveFolder, FollowsXdgDataHomeThenHome) {
    struct Row {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    const Row rows[] = {
        {"/data/home", "/home/p", "/data/home/busgame"},
        {std::nullopt, "/home/p", "/home/p/.local/share/busgame"},
        {"", "/home/p", "/home/p/.local/share/busgame"},             // set but empty counts as unset
        {"relative/dir", "/home/p", "/home/p/.local/share/busgame"}, // a relative path is ignored
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        ScopedEnv dataHome("XDG_DATA_HOME", row.dataHome);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(engine::DefaultSaveFolder(), row.expected) << row.dataHome.value_or("(unset)");
    }
}

TEST(SaveFolder, TheSaveDirOptionWins) {
    ScopedEnv dataHome("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(engine::ResolveSaveFolder("/my/saves"), "/my/saves");
    EXPECT_EQ(engine::ResolveSaveFolder(""), "/data/home/busgame");
}

TEST(SaveFolder, CreatesMissingFoldersOwnerOnlyAndReportsWhatStopsIt) {
    enginetest::TempFolder temp;
    // With no umask to remove bits, 0700 can come only from the mode the code itself asks for. The
    // umask belongs to the whole process, so it is put back straight after the call.
    const mode_t previous = umask(0);
    std::string error;
    EXPECT_TRUE(engine::CreateSaveFolder(temp / "x/y/busgame/", error)) << error;
    umask(previous);
    // The folders on the way are checked too, since a parent open to others would let them rename
    // or replace what is in it.
    for (const char* path : {"x", "x/y", "x/y/busgame"}) {
        struct stat info {};
        ASSERT_EQ(stat((temp / path).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777u, 0700u) << path;
    }
    EXPECT_TRUE(engine::CreateSaveFolder(temp / "x/y/busgame", error)) << "an existing folder is fine";

    std::ofstream(temp / "file") << "x";
    EXPECT_FALSE(engine::CreateSaveFolder(temp / "file", error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    // Here the file stands in the middle of the path, so the reason is the system's own text for
    // that error.
    EXPECT_FALSE(engine::CreateSaveFolder(temp / "file/busgame", error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_FALSE(engine::CreateSaveFolder("", error));
}

} // namespace
