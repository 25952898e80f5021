// The one test harness: runs the program (or one function) headless on a key
// script and hands back the transcript, read into events; temporary folders
// and whole-file reads for the save tests.
#pragma once
#include "backends/headless/headless.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// One line of a transcript.
struct event {
    enum kind_t { text, clear, key, end, frame, press, other } kind = other;
    int x = 0, y = 0, colour = 0, font = 0, size = 0;  // text; press: x, y
    std::string str;   // text, unquoted; end: "program" or "keys"; frame: the checksum
    int code = 0;      // key
    long ms = 0;       // key, end, press: the virtual ms
    std::string line;  // the line as written
};

inline std::string unquote(const std::string& q)
{
    std::string out;
    size_t i = 1, n = q.size() > 0 ? q.size() - 1 : 0;
    for (; i < n; i++) {
        if (q[i] != '\\' || i + 1 >= n) {
            out += q[i];
            continue;
        }
        char e = q[++i];
        if (e == 't')
            out += '\t';
        else if (e == 'x' && i + 2 < n + 1) {
            out += static_cast<char>(std::stoi(q.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += e;
    }
    return out;
}

inline event read_event(const std::string& line)
{
    event e;
    e.line = line;
    std::istringstream l(line);
    std::string word;
    l >> word;
    if (word == "text") {
        e.kind = event::text;
        l >> e.x >> e.y >> e.colour >> e.font >> e.size;
        size_t q = line.find('"');
        if (q != std::string::npos)
            e.str = unquote(line.substr(q));
    } else if (word == "clear") {
        e.kind = event::clear;
    } else if (word == "key") {
        e.kind = event::key;
        std::string at;
        l >> e.code >> at >> e.ms;
    } else if (word == "end") {
        e.kind = event::end;
        std::string at;
        l >> e.str >> at >> e.ms;
    } else if (word == "press") {
        e.kind = event::press;
        std::string at;
        l >> e.x >> e.y >> at >> e.ms;
    } else if (word == "frame") {
        e.kind = event::frame;
        l >> e.str;
    }
    return e;
}

inline std::vector<event> read_transcript(const std::string& transcript)
{
    std::vector<event> out;
    std::istringstream lines(transcript);
    std::string line;
    while (std::getline(lines, line))
        out.push_back(read_event(line));
    return out;
}

struct game_run {
    headless_result result;
    std::string transcript;
    std::string speech;  // with run_options::speech: the narrator's lines
    std::string cues;    // with run_options::cues: the sound cues heard, a name a line
    std::vector<event> events;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const event& e : events)
            out.push_back(e.line);
        return out;
    }
    std::vector<event> texts() const
    {
        std::vector<event> out;
        for (const event& e : events)
            if (e.kind == event::text)
                out.push_back(e);
        return out;
    }
    bool drew(const std::string& s) const
    {
        for (const event& e : events)
            if (e.kind == event::text && e.str == s)
                return true;
        return false;
    }
};

struct run_options {
    long seed = 1;
    std::function<void()> program;  // empty: the whole game
    std::string shots_dir;
    bool frames = false;  // "frame CRC" lines before key reads
    bool speech = false;  // the narrator on, its lines in game_run::speech
    bool cues = false;    // the sound cues heard, in game_run::cues
    // false: the test reads no picture, so the run draws none unless its
    // shots or frames read it (as poker-headless runs)
    bool picture_read = true;
};

// Runs headless; a malformed script fails the calling test.
inline game_run run_script(const std::string& keys, const run_options& options = {})
{
    std::ostringstream t, s, c;
    headless_options o;
    o.keys = keys;
    o.seed = options.seed;
    o.program = options.program;
    o.shots_dir = options.shots_dir;
    o.transcript = &t;
    o.frames = options.frames;
    o.caller_reads_picture = options.picture_read;
    o.speech = options.speech ? &s : nullptr;
    o.cues = options.cues ? &c : nullptr;
    game_run g;
    g.result = run_headless(o);
    EXPECT_EQ(g.result.status, 0) << g.result.error;
    g.transcript = t.str();
    g.speech = s.str();
    g.cues = c.str();
    g.events = read_transcript(g.transcript);
    return g;
}

inline game_run run_function(const std::string& keys, std::function<void()> program, long seed = 1)
{
    run_options o;
    o.seed = seed;
    o.program = std::move(program);
    return run_script(keys, o);
}

// The big letters of the animated messages (drawn one at a time at size 5), joined.
inline std::string messages_of(const std::vector<event>& events)
{
    std::string s;
    for (const event& e : events)
        if (e.kind == event::text && e.size == 5 && e.colour != 0)
            s += e.str;
    return s;
}

// ---- Files ----

// A fresh temporary folder as the current directory for each test.
class temp_dir_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/poker-test-XXXXXX";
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

inline std::string source_file(const std::string& relative)
{
    return file_bytes(std::string(POKER_SOURCE_DIR) + "/" + relative);
}

// The transcript with the " at MS" of its key lines dropped, for tests about
// the order of events rather than their time.
inline std::string without_key_times(const std::string& transcript)
{
    std::string out;
    for (const event& e : read_transcript(transcript))
        if (e.kind == event::key)
            out += "key " + std::to_string(e.code) + "\n";
        else if (e.kind == event::press)
            out += "press " + std::to_string(e.x) + " " + std::to_string(e.y) + "\n";
        else if (e.kind == event::end)
            out += "end " + e.str + "\n";
        else
            out += e.line + "\n";
    return out;
}
