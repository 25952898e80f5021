// The real poker-headless with and without --frames: a run that reads no
// picture draws none, and must give every other line of the transcript, every
// word and every saved file exactly as the run that draws it.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path replay_dir = fs::path(POKER_SOURCE_DIR) / "tests" / "replay";

struct run_output {
    int status = -1;
    std::string transcript, speech;
    std::map<std::string, std::string> files;  // the folder after the run
};

// One run in a fresh folder holding the script's .before files.
run_output run_in(const fs::path& folder, const fs::path& script, long seed, bool frames)
{
    fs::create_directory(folder);
    const fs::path before = fs::path(script).replace_extension(".before");
    if (fs::is_directory(before))
        for (const auto& entry : fs::directory_iterator(before))
            fs::copy_file(entry.path(), folder / entry.path().filename());
    std::string line = "cd '" + folder.string() +
        "' && '" POKER_BINARY_DIR "/poker-headless' --seed " + std::to_string(seed) + " --keys '" +
        script.string() + "' --transcript ../t.txt --speech ../s.txt" + (frames ? " --frames" : "");
    run_output r;
    r.status = std::system(line.c_str());
    r.transcript = file_bytes((folder / "../t.txt").string());
    r.speech = file_bytes((folder / "../s.txt").string());
    for (const auto& entry : fs::directory_iterator(folder))
        r.files[entry.path().filename().string()] = file_bytes(entry.path().string());
    return r;
}

std::string without_frames(const std::string& transcript)
{
    std::string out;
    for (const event& e : read_transcript(transcript))
        if (e.kind != event::frame)
            out += e.line + "\n";
    return out;
}

class RunnerFrames : public temp_dir_test {};

TEST_F(RunnerFrames, EveryGoldenScriptGivesTheSameLinesWordsAndFiles)
{
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(replay_dir)) {
        const fs::path script = entry.path();
        if (script.extension() != ".keys")
            continue;
        const std::string keys = file_bytes(script.string());
        long seed = keys.rfind("# seed ", 0) == 0 ? std::atol(keys.c_str() + 7) : 1;
        const std::string name = script.stem().string();
        run_output drawn = run_in(dir / (name + "-drawn"), script, seed, true);
        run_output fast = run_in(dir / (name + "-fast"), script, seed, false);
        ASSERT_EQ(drawn.status, 0) << name;
        ASSERT_EQ(fast.status, 0) << name;
        ASSERT_NE(drawn.transcript.find("\nframe "), std::string::npos) << name;
        EXPECT_EQ(fast.transcript.find("\nframe "), std::string::npos) << name;
        EXPECT_EQ(without_frames(drawn.transcript), fast.transcript) << name;
        EXPECT_EQ(drawn.speech, fast.speech) << name;
        EXPECT_EQ(drawn.files, fast.files) << name;
        scripts++;
    }
    EXPECT_GE(scripts, 10);
}

}  // namespace
