// Golden speech: each tests/replay/speech_NAME.keys played headless (its seed
// in the first line, "# seed N") in a fresh folder must say exactly
// speech_NAME.speech. POKER_UPDATE_SPEECH=1 rewrites the golden files instead;
// read every rewritten one against the rules before committing it.
#include "platform/backends/headless/headless.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class SpeechReplay : public temp_dir_test {};

std::string read_text(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long seed_of(const std::string& keys)
{
    std::istringstream first(keys.substr(0, keys.find('\n')));
    std::string hash, word;
    long seed = -1;
    if (!(first >> hash >> word >> seed) || hash != "#" || word != "seed")
        return -1;
    return seed;
}

TEST_F(SpeechReplay, EveryScriptSaysItsGoldenSpeech)
{
    std::filesystem::path replays = std::filesystem::path(POKER_SOURCE_DIR) / "tests" / "replay";
    std::vector<std::filesystem::path> scripts;
    for (const auto& e : std::filesystem::directory_iterator(replays)) {
        std::string name = e.path().filename().string();
        if (name.rfind("speech_", 0) == 0 && e.path().extension() == ".keys")
            scripts.push_back(e.path());
    }
    ASSERT_GE(scripts.size(), 4u);
    const char* update = std::getenv("POKER_UPDATE_SPEECH");
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        // Each script starts in an empty folder of its own: no saves lying about.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(e.path());
        headless_options o;
        o.keys = read_text(script);
        o.seed = seed_of(o.keys);
        ASSERT_GE(o.seed, 0) << "the first line must be '# seed N'";
        std::ostringstream speech;
        o.speech = &speech;
        headless_result r = run_headless(o);
        ASSERT_EQ(r.status, 0) << r.error;
        EXPECT_TRUE(r.program_ended) << "the script should play to the farewell";

        std::filesystem::path golden = script;
        golden.replace_extension(".speech");
        if (update && std::string(update) == "1") {
            std::ofstream(golden, std::ios::binary) << speech.str();
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        EXPECT_EQ(speech.str(), read_text(golden));
    }
}

}  // namespace
