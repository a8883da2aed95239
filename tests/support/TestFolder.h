// A folder of the test's own for the files it writes and reads: below the system's temporary folder, named after the
// test and the process, made empty before the test and removed after it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class TestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One name, with no folders on its way to leave behind: a parameterised test's names hold slashes.
        std::string name =
            "gyr-" + std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '.');
        m_folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Writes `bytes` into the file `name` below the folder, making the folders on its way; the file's path.
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path m_folder;
};
