// The window's own keys: each key with its modifiers names one command, the
// same for every backend, and every command has a line of help.
#include "app/window_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the key table, its help lines and the handler chain that runs a command. The helper here
// builds a function key with its modifiers, leaving the other fields at their defaults, for the
// first test to look up. The last test uses two small handlers that leave their traces in
// file-level variables, which show who was asked and in what order.
host_key fn(int f, bool shift = false, bool ctrl = false, bool alt = false)
{
    host_key k;
    k.function = f;
    k.shift = shift;
    k.ctrl = ctrl;
    k.alt = alt;
    return k;
}

TEST(WindowKeys, EachKeyNamesItsCommand)
{
    // Enter and Ctrl pressed alone are not function keys, so they are built by hand.
    host_key alt_enter;
    alt_enter.enter = true;
    alt_enter.alt = true;
    host_key plain_enter;
    plain_enter.enter = true;
    host_key ctrl;
    ctrl.ctrl_alone = true;
    const struct {
        host_key key;
        window_command command;
    } cases[] = {
        {alt_enter, window_command::full_screen},
        {plain_enter, window_command::none},  // the game's Enter
        {fn(11), window_command::full_screen},
        {fn(1), window_command::keys_help},
        {fn(2), window_command::say_again},
        {fn(3), window_command::next_look},
        {fn(3, true), window_command::high_contrast},
        {fn(3, false, true), window_command::calm},
        {fn(3, true, true), window_command::none},
        {fn(4), window_command::speech_toggle},
        {fn(4, true), window_command::verbosity},
        {fn(4, false, false, true), window_command::none},  // Alt+F4 closes the window
        {fn(5), window_command::review_hand},
        {fn(6), window_command::review_dealer},
        {fn(7), window_command::review_money},
        {fn(8), window_command::review_result},
        {fn(9), window_command::history_back},
        {fn(9, true), window_command::history_forward},
        {ctrl, window_command::stop_speaking},
        {fn(10), window_command::trainer_toggle},
        {fn(10, true), window_command::trainer_say},
        {fn(11, true), window_command::one_switch},
        {fn(12), window_command::sound_toggle},
        {fn(12, true), window_command::sound_louder},
        {fn(12, false, true), window_command::sound_quieter},
        {fn(0), window_command::none},
        {fn(13), window_command::none},
    };
    // Modifiers must match exactly: F3 has a command with Shift and another with Ctrl, but none
    // with both. F0 and F13 probe just outside the range.
    for (const auto& c : cases)
        EXPECT_EQ(window_command_for(c.key), c.command)
            << "F" << c.key.function << " shift " << c.key.shift << " ctrl " << c.key.ctrl;
}

TEST(WindowKeys, EveryCommandHasOneHelpLine)
{
    int n = 0;
    const window_key_help* h = window_key_helps(&n);
    std::set<int> seen;
    for (int i = 0; i < n; i++) {
        // insert reports false for a value already in the set, so a command with two help lines
        // fails here.
        EXPECT_TRUE(seen.insert(static_cast<int>(h[i].command)).second) << h[i].keys;
        EXPECT_NE(std::string(h[i].what), "");
        // Compares addresses: the lookup must return the table's own entry, not an equal one
        // elsewhere.
        EXPECT_EQ(window_key_help_for(h[i].command), &h[i]);
    }
    // Every command from full_screen to the last one.
    EXPECT_EQ(n, static_cast<int>(window_command::sound_quieter));
    EXPECT_EQ(window_key_help_for(window_command::none), nullptr);
}

// Set only when the first handler accepts, so it shows which command reached it.
window_command taken_by_first = window_command::none;
bool first_takes_speech(window_command c)
{
    // False passes the command on to the next handler; true ends the search.
    if (c != window_command::speech_toggle)
        return false;
    taken_by_first = c;
    return true;
}
// Counts every call, so a zero proves the second handler was not even asked.
int second_calls = 0;
bool second_takes_all(window_command)
{
    second_calls++;
    return true;
}

TEST(WindowKeys, HandlersAreAskedInTurnUntilOneTakesIt)
{
    // Handlers stay registered until cleared, so the test starts from an empty list, where no
    // command is taken.
    clear_window_command_handlers();
    EXPECT_FALSE(run_window_command(window_command::speech_toggle));
    add_window_command_handler(first_takes_speech);
    add_window_command_handler(second_takes_all);
    EXPECT_TRUE(run_window_command(window_command::speech_toggle));
    EXPECT_EQ(taken_by_first, window_command::speech_toggle);
    EXPECT_EQ(second_calls, 0);
    // The first handler declines this one, so it falls through to the second.
    EXPECT_TRUE(run_window_command(window_command::sound_toggle));
    EXPECT_EQ(second_calls, 1);
    // Leaves neither handler behind for whatever runs next in the same process.
    clear_window_command_handlers();
}

}  // namespace
