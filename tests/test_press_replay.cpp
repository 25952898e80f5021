// A whole game played by presses alone (tests/replay/press_game.keys) against
// the same game typed on the keyboard: the presses must type exactly the
// keys, so every screen, every code read and the saved file come out the same.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace {

class PressReplay : public temp_dir_test {};

struct played {
    std::string transcript;  // without the press lines and the times
    int presses = 0;
    std::string game0;
    bool program_ended = false;
};

played play(const std::string& keys_file)
{
    run_options o;
    o.seed = 7;
    o.frames = true;  // the picture before every key read, too
    game_run g = run_script(source_file("tests/replay/" + keys_file), o);
    played out;
    out.program_ended = g.result.program_ended;
    out.game0 = file_bytes("game0.sve");
    for (const event& e : g.events)
        out.presses += e.kind == event::press;
    std::string plain = without_key_times(g.transcript);
    out.transcript = std::regex_replace(plain, std::regex("press \\d+ \\d+\n"), "");
    return out;
}

TEST_F(PressReplay, AGameByPressesTypesTheKeyboardGameKeyForKey)
{
    played keyboard = play("press_game_keyboard.keys");
    std::filesystem::remove("game0.sve");
    std::filesystem::remove("master.sve");
    played pressed = play("press_game.keys");

    EXPECT_EQ(pressed.presses, 22);  // one a line of the script
    EXPECT_TRUE(keyboard.program_ended);
    EXPECT_TRUE(pressed.program_ended);
    // The keyboard game itself went where the script says.
    const std::string& k = keyboard.transcript;
    for (const char* seen : {"\"-One pair\"", "\"Options Menu:\"", "\"HOLDING\"",
                             "\"Select slot:\"", "\"Tap\"", "\"YOU ", "\"Your bet: $20\""})
        EXPECT_NE(k.find(seen), std::string::npos) << seen;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(keyboard.game0, m, std::regex("Tap\r\n1\r\n(90|100|110)\r\n")))
        << keyboard.game0;

    EXPECT_EQ(pressed.game0, keyboard.game0);
    EXPECT_TRUE(pressed.transcript == keyboard.transcript)
        << "the press game went its own way; first difference at character "
        << std::mismatch(pressed.transcript.begin(), pressed.transcript.end(),
                         keyboard.transcript.begin(), keyboard.transcript.end())
                .first -
            pressed.transcript.begin();
}

}  // namespace
