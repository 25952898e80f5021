// A whole game played by presses alone (tests/replay/press_game.keys) against
// the same game typed on the keyboard: the presses must type exactly the
// keys, so every screen, every code read and the saved file come out the same.
#include "platform/backends/headless/headless.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

class PressReplay : public temp_dir_test {};

std::string script(const std::string& name)
{
    std::ifstream in(std::string(POKER_SOURCE_DIR) + "/tests/replay/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct played {
    std::string transcript;  // without the press lines and the times of keys
    int presses = 0;
    std::string game0;
    bool program_ended = false;
};

played play(const std::string& keys_file)
{
    std::ostringstream t;
    headless_options o;
    o.keys = script(keys_file);
    o.seed = 7;
    o.transcript = &t;
    headless_result r = run_headless(o);
    EXPECT_EQ(r.status, 0) << r.error;
    played out;
    out.program_ended = r.program_ended;
    out.game0 = file_bytes("game0.sve");
    std::istringstream lines(t.str());
    std::string line;
    const std::regex key_time("^(key \\d+) at \\d+$");
    while (std::getline(lines, line)) {
        if (line.rfind("press ", 0) == 0) {
            out.presses++;
            continue;
        }
        out.transcript += std::regex_replace(line, key_time, "$1") + "\n";
    }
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
    for (const char* seen : {"\"-One pair\"", "\"Options Menu:\"", "\"HOLDING\"", "\"Select slot:\"",
                             "\"Tap\"", "\"YOU ", "\"Your bet: $20\""})
        EXPECT_NE(k.find(seen), std::string::npos) << seen;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(keyboard.game0, m, std::regex("Tap\r\n1\r\n(90|100|110)\r\n")))
        << keyboard.game0;

    EXPECT_EQ(pressed.game0, keyboard.game0);
    EXPECT_TRUE(pressed.transcript == keyboard.transcript)
        << "the press game went its own way; first difference at character "
        << std::mismatch(pressed.transcript.begin(), pressed.transcript.end(),
                         keyboard.transcript.begin(), keyboard.transcript.end()).first -
               pressed.transcript.begin();
}

}  // namespace
