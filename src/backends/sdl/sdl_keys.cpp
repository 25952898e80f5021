// Window key events (and a game controller's buttons) to DOS console codes:
// one table, queued in arrival order.
#include "access/access.h"
#include "backends/sdl/sdl_window.h"
#include "platform/key_codes.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

struct key_entry {
    SDL_Keycode sym;
    int code;
    bool extended;  // sent as two codes, 0 then the scan code, as the PC did
};

// Printable characters are not here: they come from text input events, so
// Shift, Caps Lock and the keyboard layout apply, and a key never sends both.
// The function keys are the window's own (window_keys.h): none reaches the game.
const key_entry key_table[] = {
    {SDLK_RETURN, KEY_ENTER, false}, {SDLK_KP_ENTER, KEY_ENTER, false},
    {SDLK_ESCAPE, KEY_ESC, false},   {SDLK_BACKSPACE, KEY_BACKSPACE, false},
    {SDLK_TAB, KEY_TAB, false},      {SDLK_UP, KEY_UP, true},
    {SDLK_DOWN, KEY_DOWN, true},     {SDLK_LEFT, KEY_LEFT, true},
    {SDLK_RIGHT, KEY_RIGHT, true},   {SDLK_HOME, KEY_HOME, true},
    {SDLK_END, KEY_END, true},       {SDLK_PAGEUP, KEY_PGUP, true},
    {SDLK_PAGEDOWN, KEY_PGDN, true}, {SDLK_INSERT, KEY_INS, true},
    {SDLK_DELETE, KEY_DEL, true},
};

// With Num Lock off the keypad is the PC's second set of cursor keys; with it
// on, its digits arrive as text like any other.
const key_entry keypad_table[] = {
    {SDLK_KP_8, KEY_UP, true},       {SDLK_KP_2, KEY_DOWN, true}, {SDLK_KP_4, KEY_LEFT, true},
    {SDLK_KP_6, KEY_RIGHT, true},    {SDLK_KP_7, KEY_HOME, true}, {SDLK_KP_1, KEY_END, true},
    {SDLK_KP_9, KEY_PGUP, true},     {SDLK_KP_3, KEY_PGDN, true}, {SDLK_KP_0, KEY_INS, true},
    {SDLK_KP_PERIOD, KEY_DEL, true},
};

// POKER_KEY_LOG names a file that gets every queued code, one a line, so the
// window test can see what real key presses turn into.
FILE* key_log()
{
    static bool opened = false;
    static FILE* log = nullptr;
    if (!opened) {
        opened = true;
        if (const char* path = std::getenv("POKER_KEY_LOG"))
            log = std::fopen(path, "w");
    }
    return log;
}

void emit(int code)
{
    press_type(code);  // after any press made before it
    if (FILE* log = key_log()) {
        std::fprintf(log, "%d\n", code);
        std::fflush(log);
    }
}

bool emit_from(const key_entry* begin, const key_entry* end, SDL_Keycode sym)
{
    for (const key_entry* k = begin; k != end; k++) {
        if (k->sym != sym)
            continue;
        if (k->extended)
            emit(KEY_EXTENDED);
        emit(k->code);
        return true;
    }
    return false;
}

// A controller's buttons by where they sit; the shell turns them into keys.
const struct {
    Uint8 button;
    pad_button pad;
} controller_table[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad_button::up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad_button::down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad_button::left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad_button::right},
    {SDL_CONTROLLER_BUTTON_A, pad_button::a},
    {SDL_CONTROLLER_BUTTON_B, pad_button::b},
    {SDL_CONTROLLER_BUTTON_X, pad_button::x},
    {SDL_CONTROLLER_BUTTON_Y, pad_button::y},
    {SDL_CONTROLLER_BUTTON_START, pad_button::start},
    {SDL_CONTROLLER_BUTTON_BACK, pad_button::back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad_button::left_shoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad_button::right_shoulder},
};

}  // namespace

void type_code(int code) { emit(code); }

bool pad_button_of(const SDL_Event& e, pad_button* b)
{
    if (e.type != SDL_CONTROLLERBUTTONDOWN)
        return false;
    for (const auto& c : controller_table)
        if (c.button == e.cbutton.button) {
            *b = c.pad;
            return true;
        }
    return false;
}

pad_style pad_style_of(SDL_JoystickID which)
{
    SDL_GameController* c = SDL_GameControllerFromInstanceID(which);
    switch (c ? SDL_GameControllerGetType(c) : SDL_CONTROLLER_TYPE_UNKNOWN) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return pad_style::playstation;
    // SDL hands Nintendo's face buttons over by their labels unless told not to.
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE)
            ? pad_style::nintendo_by_label
            : pad_style::nintendo_by_place;
    default:
        return pad_style::plain;
    }
}

void log_press(int x, int y, int n)
{
    if (FILE* log = key_log()) {
        std::fprintf(log, "press %d %d %d\n", x, y, n);
        std::fflush(log);
    }
}

bool host_key_of(const SDL_Event& e, host_key* k)
{
    if (e.type != SDL_KEYDOWN)
        return false;
    *k = host_key {};
    SDL_Keycode sym = e.key.keysym.sym;
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        k->function = static_cast<int>(sym - SDLK_F1) + 1;
    else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
        k->enter = true;
    else
        return false;
    SDL_Keymod mod = static_cast<SDL_Keymod>(e.key.keysym.mod);
    k->shift = (mod & KMOD_SHIFT) != 0;
    k->ctrl = (mod & KMOD_CTRL) != 0;
    k->alt = (mod & KMOD_ALT) != 0;
    return true;
}

void push_keys_for(const SDL_Event& e)
{
    if (e.type == SDL_TEXTINPUT) {
        // Only plain ASCII: the old console had no way to send the rest.
        for (const char* p = e.text.text; *p; p++) {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 32 && c <= 126)
                emit(c);
        }
        return;
    }
    host_key k;
    if (e.type != SDL_KEYDOWN ||
        (host_key_of(e, &k) && window_command_for(k) != window_command::none))
        return;
    // Held keys repeat as the PC's typematic did: every repeat is a key.
    SDL_Keycode sym = e.key.keysym.sym;
    if (emit_from(std::begin(key_table), std::end(key_table), sym))
        return;
    if (!(e.key.keysym.mod & KMOD_NUM))
        emit_from(std::begin(keypad_table), std::end(keypad_table), sym);
}
