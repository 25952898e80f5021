// Shared by the save-game tests: a fresh temporary folder as the current
// directory for each test, and whole-file reads and writes.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

struct drawn {
    int x, y, colour, size;
    std::string text;
};

// The "text" lines of a transcript, unquoted.
inline std::vector<drawn> texts_of(const std::string& transcript)
{
    std::vector<drawn> out;
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream l(line);
        std::string word;
        drawn d;
        int font;
        if (!(l >> word) || word != "text" || !(l >> d.x >> d.y >> d.colour >> font >> d.size))
            continue;
        std::string rest = line.substr(line.find('"') + 1);
        rest.pop_back();
        for (size_t i = 0; i < rest.size(); i++) {
            if (rest[i] == '\\' && i + 1 < rest.size())
                i++;
            d.text += rest[i];
        }
        out.push_back(d);
    }
    return out;
}
