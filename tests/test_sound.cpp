// The sound keys: F12 on and off (the device opened only while on), the
// volume in steps of ten within 0..100, each change said and kept, a missing
// device said once; cues reach the device only while on.
#include "access/cues.h"
#include "access/narrator.h"
#include "app/window_keys.h"
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests drive the sound keys through window commands and cue calls, and read the outcome from
// three records: the cues the fake device played, the words the narrator spoke and the states
// handed back for keeping. The fake's `device` flag decides whether opening succeeds. Each test
// must call `start` itself before anything else, since the state it begins from, on or off and at
// what volume, differs from test to test.
struct fake_output : cue_output {
    bool device = true;
    int opens = 0, closes = 0;
    std::vector<std::string> played;  // "hold 60"
    bool open(std::string& why) override
    {
        opens++;
        why = "no device here";
        return device;
    }
    void close() override { closes++; }
    void play(cue c, int volume) override
    {
        played.push_back(std::string(cue_name(c)) + " " + std::to_string(volume));
    }
};

struct words : speech_sink {
    std::vector<std::string> said;
    void speak(const std::vector<utterance>& batch, bool) override
    {
        for (const utterance& u : batch)
            said.push_back(u.text);
    }
};

// It lives outside the fixture because `keep` is a plain function with no object to write to, so
// `start` has to empty it or one test would see another's states.
std::vector<sound_state> kept;
void keep(const sound_state& s) { kept.push_back(s); }

class Sound : public ::testing::Test {
protected:
    // The narrator gets its sink before the sound starts, so anything said while the device is
    // being opened is recorded too.
    void start(sound_state initial)
    {
        clear_window_command_handlers();
        kept.clear();
        narrator_start(&speech);
        sound_start(&out, initial, keep);
    }
    // `out` and `speech` are members of the fixture and die after this, so the sound and the
    // narrator are detached from them here first.
    void TearDown() override
    {
        sound_stop();
        narrator_start(nullptr);
        clear_window_command_handlers();
    }
    fake_output out;
    words speech;
};

TEST_F(Sound, OffByDefaultOnWithF12AndOffAgain)
{
    start({});
    EXPECT_EQ(out.opens, 0);
    cue_tell_hold(true);
    EXPECT_TRUE(out.played.empty());

    EXPECT_TRUE(run_window_command(window_command::sound_toggle));
    EXPECT_EQ(out.opens, 1);
    cue_tell_hold(true);
    cue_tell_result(1);
    EXPECT_EQ(out.played, (std::vector<std::string> {"hold 60", "win 60"}));

    EXPECT_TRUE(run_window_command(window_command::sound_toggle));
    EXPECT_EQ(out.closes, 1);
    cue_tell_hold(false);
    EXPECT_EQ(out.played.size(), 2u);
    EXPECT_EQ(speech.said,
              (std::vector<std::string> {"Sound cues on, volume 60.", "Sound cues off."}));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].on);
    EXPECT_FALSE(kept[1].on);
    // A command that isn't a sound key is left unhandled, and with the other handlers cleared
    // nothing else takes it.
    EXPECT_FALSE(run_window_command(window_command::say_again));
}

TEST_F(Sound, TheVolumeStepsByTenWithinItsRangeAndIsHeardAtOnce)
{
    // 65 lies between two steps: louder goes to 70, not 75, so a step lands on the next multiple
    // of ten.
    start({true, 65});
    EXPECT_EQ(out.opens, 1);  // remembered on: opened at start
    const struct {
        window_command c;
        int volume;
    } steps[] = {
        {window_command::sound_louder, 70},  {window_command::sound_louder, 80},
        {window_command::sound_louder, 90},  {window_command::sound_louder, 100},
        {window_command::sound_louder, 100}, {window_command::sound_quieter, 90},
        {window_command::sound_quieter, 80}, {window_command::sound_quieter, 70},
        {window_command::sound_quieter, 60}, {window_command::sound_quieter, 50},
        {window_command::sound_quieter, 40}, {window_command::sound_quieter, 30},
        {window_command::sound_quieter, 20}, {window_command::sound_quieter, 10},
        {window_command::sound_quieter, 0},  {window_command::sound_quieter, 0},
        {window_command::sound_louder, 10},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(run_window_command(s.c));
        EXPECT_EQ(sound_now().volume, s.volume);
        EXPECT_EQ(kept.back().volume, s.volume);
        EXPECT_EQ(out.played.back(), "hold " + std::to_string(s.volume));
    }
    // The index into `said` is the step's index, which holds only if starting says nothing and
    // each step says one line, even one that can't move: step 3 first reaches 100, step 14 first
    // reaches 0.
    EXPECT_EQ(speech.said[3], "Sound cues volume 100, the loudest.");
    EXPECT_EQ(speech.said[14], "Sound cues volume 0, silent.");
    EXPECT_EQ(speech.said[16], "Sound cues volume 10.");
}

TEST_F(Sound, TheVolumeMovesWhileOffAndSaysSo)
{
    start({false, 65});
    EXPECT_TRUE(run_window_command(window_command::sound_quieter));
    EXPECT_EQ(sound_now().volume, 60);
    EXPECT_TRUE(out.played.empty());
    EXPECT_EQ(out.opens, 0);
    EXPECT_EQ(speech.said.back(), "Sound cues volume 60. Sound cues are off; F12 turns them on.");
}

TEST_F(Sound, NoDeviceLeavesTheCuesOffAndSaysWhy)
{
    out.device = false;
    start({true, 60});  // remembered on, but nothing to play on
    EXPECT_FALSE(sound_now().on);
    // The key counts as handled even when the device fails to open again.
    EXPECT_TRUE(run_window_command(window_command::sound_toggle));
    EXPECT_FALSE(sound_now().on);
    EXPECT_EQ(speech.said.back(), "No sound device: sound cues stay off.");
    cue_tell_hold(true);
    EXPECT_TRUE(out.played.empty());
}

}  // namespace
