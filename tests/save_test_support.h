// Shared by the save-game tests: a fresh temporary folder as the current
// directory for each test, and whole-file reads and writes.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class temp_dir_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/poker-saves-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path old_cwd, dir;
};

inline void put_file(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string file_bytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
