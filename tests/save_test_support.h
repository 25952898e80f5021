// Shared by the save-game tests: a fresh temporary folder as the current
// directory for each test, and whole-file reads and writes.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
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

// While it lives, no written file may grow past bytes (-1: no change), so
// writes fail as on a full disk, also for root.
class file_size_limit {
public:
    explicit file_size_limit(long bytes) : active(bytes >= 0)
    {
        if (!active)
            return;
        getrlimit(RLIMIT_FSIZE, &old_limit);
        // The write then fails with EFBIG instead of ending the process.
        old_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_limit;
        l.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~file_size_limit()
    {
        if (!active)
            return;
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    bool active;
    rlimit old_limit{};
    void (*old_handler)(int) = SIG_DFL;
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

// A game file's three lines as a save writes them.
inline std::string game(const std::string& name, int wilds, const std::string& money)
{
    return name + "\r\n" + std::to_string(wilds) + "\r\n" + money + "\r\n";
}

// Names in the current directory, sorted, so a stray temporary file shows.
inline std::string listing()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string s;
    for (const auto& n : names)
        s += n + " ";
    return s;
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

// The big letters of display_message, one per call, joined.
inline std::string messages_of(const std::vector<drawn>& texts)
{
    std::string s;
    for (const drawn& d : texts)
        if (d.size == 5)
            s += d.text;
    return s;
}
