// Game controllers in the Windows window, through XInput: read as the
// window takes its messages, each button's press handed to the shell as the
// Linux window hands SDL's (the same pad rules). A slot with no controller
// is asked again only every two seconds: asking an empty one is slow.
#include "backends/win32/win32_window.h"

#include <xinput.h>

namespace {

constexpr int slots = 4;
constexpr DWORD probe_every_ms = 2000;

WORD buttons_before[slots] = {};
bool connected[slots] = {};
DWORD next_probe[slots] = {};

const struct {
    WORD bit;
    pad_button button;
} pad_buttons[] = {
    {XINPUT_GAMEPAD_DPAD_UP, pad_button::up},
    {XINPUT_GAMEPAD_DPAD_DOWN, pad_button::down},
    {XINPUT_GAMEPAD_DPAD_LEFT, pad_button::left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, pad_button::right},
    {XINPUT_GAMEPAD_A, pad_button::a},
    {XINPUT_GAMEPAD_B, pad_button::b},
    {XINPUT_GAMEPAD_X, pad_button::x},
    {XINPUT_GAMEPAD_Y, pad_button::y},
    {XINPUT_GAMEPAD_START, pad_button::start},
    {XINPUT_GAMEPAD_BACK, pad_button::back},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, pad_button::left_shoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, pad_button::right_shoulder},
};

}  // namespace

bool win32_window::poll_pads()
{
    bool pressed = false;
    DWORD now = GetTickCount();
    for (DWORD i = 0; i < slots; i++) {
        if (!connected[i] && static_cast<LONG>(now - next_probe[i]) < 0)
            continue;
        XINPUT_STATE state {};
        if (XInputGetState(i, &state) != ERROR_SUCCESS) {
            connected[i] = false;
            next_probe[i] = now + probe_every_ms;
            continue;
        }
        // Plugged in during play: its buttons held then are not presses.
        if (!connected[i])
            buttons_before[i] = state.Gamepad.wButtons;
        connected[i] = true;
        WORD now_down = state.Gamepad.wButtons;
        WORD went_down = static_cast<WORD>(now_down & ~buttons_before[i]);
        buttons_before[i] = now_down;
        for (const auto& b : pad_buttons) {
            if (!(went_down & b.bit))
                continue;
            pressed = true;
            if (shell.pad(b.button) == window_command::full_screen)
                set_fullscreen(!fullscreen);
        }
    }
    return pressed;
}

bool win32_window::pads_connected() const
{
    for (bool c : connected)
        if (c)
            return true;
    return false;
}
