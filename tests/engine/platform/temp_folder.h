/*
 * Gives a test a real directory for its files: the constructor creates it empty, Path and Str tell
 * where it is, and the destructor deletes it.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace platformtest {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates test programs running at once, and the counter separates
        // folders within one.
        std::string name = "busgame-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           (test ? test->name() : "test");
        m_path = std::filesystem::temp_directory_path() / name;
        // Process ids are reused, so an earlier run that died could have left this name behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace platformtest
