#pragma once
// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes; optionally a copy of the test data folder, to break one file of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace contenttest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            m_path = made;
        }
        EXPECT_FALSE(m_path.empty()) << "cannot make a temporary folder";
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A copy of the test data folder inside this one; returns its path.
    std::string CopyOfTestData() {
        std::filesystem::path copy = m_path / "data";
        std::filesystem::copy(CONTENT_TEST_DATA, copy, std::filesystem::copy_options::recursive);
        return copy.string();
    }

    std::string Path() const { return m_path.string(); }

    static void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path m_path;
};

} // namespace contenttest
