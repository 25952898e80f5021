// Shared by the save-game tests: drawn texts as plain records, folder
// listings, game files and failing writes.
#pragma once
#include "harness.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    rlimit old_limit {};
    void (*old_handler)(int) = SIG_DFL;
};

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
    for (const event& e : read_transcript(transcript))
        if (e.kind == event::text)
            out.push_back({e.x, e.y, e.colour, e.size, e.str});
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
