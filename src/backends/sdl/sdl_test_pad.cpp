// A game controller made of a script, for the window's own tests: with
// POKER_TEST_PAD naming a file of button names (a, b, x, y, start, back,
// up, down, left, right, lb, rb; "wait MS" waits longer), SDL's virtual game
// controller presses them one by one, 350 ms apart, through the very events
// a real controller sends. Without the variable nothing here runs.
#include "backends/sdl/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct step {
    int button = -1;  // SDL_GameControllerButton, or -1: a wait
    Uint64 ms = 350;  // from the step before
};

std::vector<step> steps;
size_t next_step = 0;
Uint64 due = 0;
int held = -1;
SDL_Joystick* pad = nullptr;

int button_named(const std::string& name)
{
    const struct {
        const char* name;
        SDL_GameControllerButton button;
    } names[] = {
        {"a", SDL_CONTROLLER_BUTTON_A},
        {"b", SDL_CONTROLLER_BUTTON_B},
        {"x", SDL_CONTROLLER_BUTTON_X},
        {"y", SDL_CONTROLLER_BUTTON_Y},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"back", SDL_CONTROLLER_BUTTON_BACK},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    };
    for (const auto& n : names)
        if (name == n.name)
            return n.button;
    return -2;
}

// Called by SDL as it reads its controllers: the next button goes down when
// due, and up again at the next reading.
void SDLCALL update(void*)
{
    if (!pad)
        return;
    Uint64 now = SDL_GetTicks64();
    if (held >= 0) {
        SDL_JoystickSetVirtualButton(pad, held, 0);
        held = -1;
        return;
    }
    while (next_step < steps.size() && now >= due) {
        const step& s = steps[next_step++];
        due = now + (next_step < steps.size() ? steps[next_step].ms : 0);
        if (s.button >= 0) {
            SDL_JoystickSetVirtualButton(pad, s.button, 1);
            held = s.button;
            return;
        }
    }
}

}  // namespace

void attach_test_pad()
{
    const char* path = std::getenv("POKER_TEST_PAD");
    if (!path || !*path)
        return;
    std::ifstream in(path);
    std::string word;
    Uint64 extra = 0;
    while (in >> word) {
        if (word == "wait") {
            in >> extra;
            continue;
        }
        int b = button_named(word);
        if (b < -1) {
            std::fprintf(stderr, "poker: POKER_TEST_PAD: no button '%s'\n", word.c_str());
            continue;
        }
        steps.push_back({b, 350 + extra});
        extra = 0;
    }
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Scripted controller";
    desc.Update = update;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "poker: POKER_TEST_PAD: %s\n", SDL_GetError());
        return;
    }
    pad = SDL_JoystickOpen(index);
    // The first press after the window has shown its title.
    due = SDL_GetTicks64() + 1500;
}
