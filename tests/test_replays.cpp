// Golden replays: every tests/replay/NAME.keys that has a NAME.transcript beside
// it is played headless in a fresh folder (seeded by its first comment line,
// "# seed N", and holding the files of NAME.before/ if there is one). The whole
// transcript must match, and the folder afterwards must hold exactly the files
// of NAME.after/ (nothing, if there is none); where a NAME.speech stands beside
// it, the narrator is on and must say exactly its lines. POKER_UPDATE_GOLDENS=1
// rewrites the expected files instead: for a deliberate change, then read the diff.
#include "harness.h"
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path replay_dir = fs::path(POKER_SOURCE_DIR) / "tests" / "replay";

bool updating()
{
    const char* v = std::getenv("POKER_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

std::vector<std::string> golden_names()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(replay_dir)) {
        fs::path p = entry.path();
        if (p.extension() == ".keys" && fs::exists(fs::path(p).replace_extension(".transcript")))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "# seed N" on the first line; anything else is a broken replay.
long seed_of(const std::string& keys)
{
    const std::string head = "# seed ";
    if (keys.compare(0, head.size(), head) != 0)
        return -1;
    return std::strtol(keys.c_str() + head.size(), nullptr, 10);
}

std::map<std::string, std::string> files_in(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    if (!fs::is_directory(dir))
        return out;
    for (const auto& entry : fs::directory_iterator(dir))
        out[entry.path().filename().string()] = file_bytes(entry.path().string());
    return out;
}

std::vector<std::string> split_lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos)
            nl = s.size();
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

// The first line that differs, with three lines either side of it.
std::string first_difference(const std::string& want, const std::string& got)
{
    std::vector<std::string> w = split_lines(want), g = split_lines(got);
    size_t i = 0;
    while (i < w.size() && i < g.size() && w[i] == g[i])
        i++;
    std::string out = "first difference at line " + std::to_string(i + 1) + "\n";
    size_t from = i >= 3 ? i - 3 : 0;
    for (size_t k = from; k < i; k++)
        out += "    " + w[k] + "\n";
    out += "  expected: " + (i < w.size() ? w[i] : std::string("<end of file>")) + "\n";
    out += "  actual:   " + (i < g.size() ? g[i] : std::string("<end of file>")) + "\n";
    for (size_t k = i + 1; k < i + 4 && k < g.size(); k++)
        out += "    " + g[k] + "\n";
    return out;
}

void write_file(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

class Golden : public temp_dir_test, public ::testing::WithParamInterface<std::string> {};

TEST_P(Golden, TranscriptAndFilesMatch)
{
    const std::string name = GetParam();
    const fs::path base = replay_dir / name;
    const std::string keys = file_bytes(base.string() + ".keys");
    long seed = seed_of(keys);
    ASSERT_GE(seed, 0) << name << ".keys must start with a '# seed N' line";

    for (const auto& [file, bytes] : files_in(base.string() + ".before"))
        put_file(file, bytes);

    const fs::path speech_path = base.string() + ".speech";
    run_options o;
    o.seed = seed;
    o.frames = true;
    o.speech = fs::exists(speech_path);
    game_run g = run_script(keys, o);
    std::map<std::string, std::string> after = files_in(".");

    const fs::path transcript_path = base.string() + ".transcript";
    const fs::path after_dir = base.string() + ".after";
    if (updating()) {
        write_file(transcript_path, g.transcript);
        if (o.speech)
            write_file(speech_path, g.speech);
        fs::remove_all(after_dir);
        if (!after.empty()) {
            fs::create_directory(after_dir);
            for (const auto& [file, bytes] : after)
                write_file(after_dir / file, bytes);
        }
        GTEST_SKIP() << "rewrote the golden files of " << name;
    }

    const std::string want = file_bytes(transcript_path.string());
    if (want != g.transcript)
        ADD_FAILURE() << name << ".transcript: " << first_difference(want, g.transcript);
    if (o.speech && file_bytes(speech_path.string()) != g.speech)
        ADD_FAILURE() << name << ".speech: "
                      << first_difference(file_bytes(speech_path.string()), g.speech);

    std::map<std::string, std::string> expected = files_in(after_dir);
    for (const auto& [file, bytes] : expected) {
        auto it = after.find(file);
        if (it == after.end())
            ADD_FAILURE() << name << ": no " << file << " after the run";
        else if (it->second != bytes)
            ADD_FAILURE() << name << ": " << file << ": " << first_difference(bytes, it->second);
    }
    for (const auto& [file, bytes] : after)
        if (!expected.count(file))
            ADD_FAILURE() << name << ": unexpected file " << file << " after the run";

    // Again as poker-headless runs without --frames, in a fresh folder: no
    // pixel is drawn, and every other line, every word and every file is the
    // golden's.
    fs::create_directory("fast");
    fs::current_path("fast");
    for (const auto& [file, bytes] : files_in(base.string() + ".before"))
        put_file(file, bytes);
    o.frames = false;
    o.picture_read = false;
    game_run fast = run_script(keys, o);
    EXPECT_FALSE(pixels_drawn()) << name << ": the run drew its picture";
    const unsigned char* fb = framebuffer();
    EXPECT_EQ(std::count(fb, fb + SCREEN_WIDTH * SCREEN_HEIGHT, 0), SCREEN_WIDTH * SCREEN_HEIGHT)
        << name << ": a pixel was drawn";
    std::string want_lines;
    for (const event& e : read_transcript(want))
        if (e.kind != event::frame)
            want_lines += e.line + "\n";
    if (want_lines != fast.transcript)
        ADD_FAILURE() << name << ".transcript without frames: "
                      << first_difference(want_lines, fast.transcript);
    if (o.speech && file_bytes(speech_path.string()) != fast.speech)
        ADD_FAILURE() << name << ".speech without frames: "
                      << first_difference(file_bytes(speech_path.string()), fast.speech);
    EXPECT_EQ(files_in("."), expected) << name << ": the files without frames";
}

INSTANTIATE_TEST_SUITE_P(Replays, Golden, ::testing::ValuesIn(golden_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return s;
                         });

}  // namespace
