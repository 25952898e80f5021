// The web backend and its entry point: the game in a browser page, its blocking
// waits turned into browser waits by ASYNCIFY. The page side is web_library.js.
#include "access/access.h"
#include "access/narrator.h"
#include "access/notice.h"
#include "app/window_keys.h"
#include "backends/changed_bands.h"
#include "backends/speech_keys.h"
#include "game.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "shell/look.h"
#include "shell/pacing.h"
#include "trainer/trainer.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

// Implemented in web_library.js. The ones that wait (web_wait_key, web_sleep,
// web_wait_frame, web_wait_files, web_lock_files, web_refresh_files) suspend
// the program (ASYNCIFY) and resume it from the browser's event loop.
extern "C" {
// A notice (a save that failed, and why) on the page's note line for a while.
void web_notice(const char* text);
// The trainer's lines beside the picture ("" while it is off), and whether
// it is on, for the browser's storage.
void web_trainer_lines(const char* text, int on);
int web_trace_enabled();
void web_trace_text(int x, int y, int colour, int font, int size, const char* text);
void web_trace_clear();
// The next key code (0..255), a press (picture_press + y * 640 + x), the key
// bar's Same bet (same_bet), or -1.
int web_take_key();
void web_wait_key();
void web_sleep(int ms);
void web_wait_frame();
// Starts reading the saved games into dir; web_wait_files waits for them.
void web_load_files(const char* dir);
int web_files_ready();
void web_wait_files();
void web_save_files();
// Holds the saved games against the page's other tabs and reads them anew
// (suspends); web_unlock_files stores what was written and lets them go.
int web_lock_files();
void web_unlock_files();
// Reads the saved games anew from the browser's storage (suspends).
void web_refresh_files();
int web_frame_due();
// Columns left .. left + columns - 1 of rows first_row .. first_row + rows - 1
// of the screen; rgba holds the whole screen as RGBA, up to date there.
void web_present(const std::uint32_t* rgba, int first_row, int rows, int left, int columns);
void web_program_ended();
// One utterance for the page's live regions; interrupt: a new screen.
void web_speak(const char* text, int assertive, int interrupt);
// What the screen that waits for a key takes typed (press.h's press_typing_kind)
// and what kind of screen it is (access.h's press_screen), when either
// differs from the last told: the key bar's keys follow them.
void web_bar_typing(int typing, int screen);
}

namespace {

// The saved games live here; the page backs it with the browser's IndexedDB.
const char* const files_dir = "/poker";

// Polls and clock reads run free for a while before giving the browser a
// turn: a turn costs a few milliseconds, so taking one per poll would crawl.
// Fresh from a key or from drawing that did not poll, the program gets this long.
constexpr double busy_run_ms = 8.0;
// Once a turn found it drawing and polling (an animation until a key), this
// much per display frame: more is never seen.
constexpr double drawing_run_ms = 2.0;
// Once a turn found it only polling, it is back in a wait loop at once.
constexpr double polling_run_ms = 1.0;
// Changed rows further apart than this go to the canvas as separate bands.
constexpr int band_gap = 8;
// While a present is owed but the display frame has not come yet.
constexpr int frame_wait_ms = 8;
// A flashing banner redraws one text endlessly; the trace keeps one colour cycle.
constexpr int trace_repeats = 16;
// What web_take_key adds to a press's pixel number, to tell it from a key.
constexpr int picture_press = 256;
// The key bar's Same bet, past every pixel: its codes are the press layer's.
constexpr int same_bet = picture_press + SCREEN_WIDTH * SCREEN_HEIGHT;

std::uint32_t rgba_of(unsigned int rgb)
{
    // ImageData wants the bytes R, G, B, A in memory; wasm is little-endian.
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// The page speaks through its live regions, which a screen reader reads out.
class web_speech : public speech_sink {
public:
    void speak(const std::vector<utterance>& batch, bool interrupt) override
    {
        for (size_t i = 0; i < batch.size(); i++)
            web_speak(batch[i].text.c_str(), batch[i].assertive ? 1 : 0,
                      interrupt && i == 0 ? 1 : 0);
    }
};

// The trainer's panel, handed to the page when its lines may have changed.
static unsigned long trainer_shown = ~0ul;
static void show_trainer()
{
    unsigned long g = trainer_panel_generation();
    if (g == trainer_shown)
        return;
    trainer_shown = g;
    std::string text;
    if (trainer_on())
        for (const std::string& line : trainer_panel_lines())
            text += line + "\n";
    web_trainer_lines(text.c_str(), trainer_on() ? 1 : 0);
}

class web_backend final : public backend {
public:
    web_backend()
            : start_ms(emscripten_get_now()), last_yield_ms(start_ms),
              trace(web_trace_enabled() != 0)
    {
        set_palette(shown_palette(false));
    }

    // The page's view settings: the palette shown (the whole picture is
    // sent again in it) and the pace of animations.
    void set_view(bool high_contrast, bool calm_on)
    {
        calm = calm_on;
        // The shell's palettes (shell/look.h), the same in every window.
        const unsigned int* rgb = shown_palette(high_contrast);
        if (rgb == palette_in_use)
            return;
        set_palette(rgb);
        // What the canvas shows is all in the old colours: none of it counts as shown.
        std::memset(shown, 0xFF, sizeof shown);
        send_changed(0, SCREEN_HEIGHT - 1);
    }

    // The picture first, then the words for it: the narrator's work on a
    // new screen need not hold up the screen itself.
    void before_key_wait() override
    {
        if (framebuffer_generation() != presented)
            present();
        tell_typing();
    }

    void wait_for_key() override
    {
        show_trainer();
        save_files_if_written();
        if (framebuffer_generation() != presented)
            present();
        tell_typing();
        web_wait_key();
        after_turn();
        run_ms = busy_run_ms;
    }

    void idle() override
    {
        if (emscripten_get_now() - last_yield_ms < run_ms)
            return;
        save_files_if_written();
        // A screen that polls for its key (the banner) has a bar too.
        tell_typing();
        unsigned long generation = framebuffer_generation();
        bool drew = generation != generation_at_turn;
        if (generation != presented && web_frame_due() && calm_allows())
            present();
        if (drew) {
            // Drawing and polling at once (a flashing banner): what it draws
            // before the next display frame can never be seen, so rest until then.
            web_wait_frame();
            run_ms = drawing_run_ms;
        } else {
            // Nothing drawn since the last turn, so the program is only
            // watching the keys and the clock (the game has no long work that
            // polls). No key can come in and the clock cannot move on before
            // the next tick, so sleep until then (a key wakes it early): the
            // loop sees exactly what it would have seen by spinning.
            long ms = millis();
            int wait = static_cast<int>(CLOCK_TICK_MS - ms % CLOCK_TICK_MS);
            if (generation != presented && wait > frame_wait_ms)
                wait = frame_wait_ms;
            web_sleep(wait);
            run_ms = polling_run_ms;
        }
        after_turn();
    }

    // The banner and the broke screen draw a pass and poll, with no pause.
    // Only the picture at each display frame is ever seen: once a pass is
    // drawn, show it at the next frame and give the browser the time between.
    void idle_polling_keys() override
    {
        if (framebuffer_generation() == generation_at_turn) {
            idle();
            return;
        }
        save_files_if_written();
        tell_typing();
        web_wait_frame();
        // One reading of the clock serves the whole turn, which is short:
        // each reading is a call out to the page.
        const double now = emscripten_get_now();
        if (framebuffer_generation() != presented && calm_allows(now))
            present(now);
        after_turn(now);
        run_ms = drawing_run_ms;
    }

    long millis() override { return static_cast<long>(emscripten_get_now() - start_ms); }

    long seconds_of_day() override { return static_cast<long>(std::time(nullptr)); }

    void on_text(int x, int y, int colour, int font, int size, const char* text) override
    {
        if (!trace)
            return;
        bool same = x == last_text.x && y == last_text.y && font == last_text.font &&
            size == last_text.size && last_text.text == text;
        if (!same)
            last_text = {x, y, font, size, text, 0};
        if (++last_text.repeats <= trace_repeats)
            web_trace_text(x, y, colour, font, size, text);
    }

    void on_clear() override
    {
        if (!trace)
            return;
        last_text = {};
        web_trace_clear();
    }

    void on_files_written() override { files_written = true; }

    // Only a file open waits for the saved games, so the title never does.
    // Another tab may have saved since the player's last key: the first file
    // opened after one reads them anew, so a chooser lists what is there.
    void before_files() override
    {
        if (!web_files_ready())
            web_wait_files();
        if (files_seen_at_key)
            return;
        files_seen_at_key = true;
        web_refresh_files();
    }

    // The page's other tabs share the saved games: a save decides and
    // writes holding them, with what the others stored read in first.
    bool lock_files() override
    {
        if (!web_files_ready())
            web_wait_files();
        files_seen_at_key = true;
        return web_lock_files() != 0;
    }

    void unlock_files() override
    {
        files_written = false;  // stored by the unlock itself
        web_unlock_files();
    }

    // The program has returned: the last screen and any written files go out.
    void finish()
    {
        save_files_if_written();
        if (framebuffer_generation() != presented)
            present();
    }

private:
    // Sends only what differs from what the canvas shows: a flashing banner
    // changes a strip of the screen, and a redraw of the same pixels sends
    // nothing. Rows that differ go out in bands, each cut to its own columns:
    // the title's lines and its card are far apart. The canvas starts opaque
    // black, which is what an all-zero screen (colour 0) looks like, so the
    // first present sends only the title's own pixels.
    void present(double now = emscripten_get_now())
    {
        // Only rows drawn on since the last present can differ from it: a
        // compare of the whole screen each frame cost more than the drawing.
        int top = 0, bottom = -1;
        bool touched = take_touched_rows(&top, &bottom);
        presented = framebuffer_generation();
        last_present_ms = now;
        if (!touched)
            return;
        send_changed(top, bottom);
    }

    void send_changed(int top, int bottom)
    {
        const unsigned char* fb = framebuffer();
        for_each_changed_band(fb, shown, top, bottom, band_gap, [&](const screen_band& b) {
            // Two pixels a step (the columns are a multiple of eight apart).
            for (int y = b.first; y <= b.last; y++) {
                const int begin = y * SCREEN_WIDTH + b.left, end = y * SCREEN_WIDTH + b.right;
                for (int i = begin; i < end; i += 2) {
                    std::uint64_t two = pair_palette[(fb[i] & 15) | (fb[i + 1] & 15) << 4];
                    std::memcpy(rgba + i, &two, sizeof two);
                }
            }
            web_present(rgba, b.first, b.last - b.first + 1, b.left, b.right - b.left);
        });
    }

    // Animation frames (a cycling banner) wait while calm; a screen that
    // waits for a key is always shown at once.
    bool calm_allows(double now = emscripten_get_now()) const
    {
        return may_present(static_cast<long>(now), static_cast<long>(last_present_ms), calm, true);
    }

    void tell_typing()
    {
        int typing = press_typing_now();
        int screen = static_cast<int>(press_screen_now());
        if (typing == told_typing && screen == told_screen)
            return;
        told_typing = typing;
        told_screen = screen;
        web_bar_typing(typing, screen);
    }

    void set_palette(const unsigned int* rgb)
    {
        palette_in_use = rgb;
        for (int i = 0; i < 256; i++)
            pair_palette[i] =
                rgba_of(rgb[i & 15]) | static_cast<std::uint64_t>(rgba_of(rgb[i >> 4])) << 32;
    }

    // Keys typed while the program was suspended join the queue in order;
    // a press goes through the zones of the screen that asks for a key next.
    void after_turn(double now = emscripten_get_now())
    {
        for (int code; (code = web_take_key()) >= 0;) {
            files_seen_at_key = false;
            if (code < picture_press) {
                press_type(code);
                continue;
            }
            if (code == same_bet) {
                // Only where a bet is typed, as in the window's bar.
                if (press_typing_now() == press_types_digits)
                    for (int c : press_same_bet_codes())
                        press_type(c);
                continue;
            }
            int pixel = code - picture_press;
            press_at(pixel % SCREEN_WIDTH, pixel / SCREEN_WIDTH);
        }
        last_yield_ms = now;
        generation_at_turn = framebuffer_generation();
    }

    // A save renames its file after closing it; by the next wait both are
    // done, so the copy to the browser's storage holds the finished save.
    void save_files_if_written()
    {
        if (!files_written)
            return;
        files_written = false;
        web_save_files();
    }

    struct traced_text {
        int x = -1, y = -1, font = -1, size = -1;
        std::string text;
        int repeats = 0;
    };

    double start_ms;
    double last_yield_ms;
    double run_ms = busy_run_ms;
    bool trace;
    traced_text last_text;
    bool files_written = false;
    // The saved games have been read since the last key came in.
    bool files_seen_at_key = true;
    unsigned long presented = ~0UL;
    unsigned long generation_at_turn = 0;
    bool calm = false;
    double last_present_ms = 0;
    int told_typing = -1;
    int told_screen = -1;
    const unsigned int* palette_in_use = nullptr;
    // RGBA of two pixels side by side, by first | second << 4.
    std::uint64_t pair_palette[256];
    // What the canvas shows, as palette indices; it starts black (all zero):
    // the one backend is a static object, zeroed before it is constructed.
    unsigned char shown[SCREEN_WIDTH * SCREEN_HEIGHT];
    std::uint32_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT];
};

// The one backend of this build.
web_backend& the_backend()
{
    // Static: the backend holds a whole screen of RGBA, too big for the stack.
    static web_backend b;
    return b;
}

}  // namespace

// Direct calls, not virtual ones: the suspending transform need not treat
// every indirect call in the program as a possible wait (backend.h).
void backend_wait_for_key(backend*) { the_backend().wait_for_key(); }
void backend_idle(backend*) { the_backend().idle(); }
void backend_idle_polling_keys(backend*) { the_backend().idle_polling_keys(); }
void backend_before_files(backend*) { the_backend().before_files(); }
bool backend_lock_files(backend*) { return the_backend().lock_files(); }
void backend_unlock_files(backend*) { the_backend().unlock_files(); }

// What web_window_key answers for the commands the page does itself.
enum page_command {
    page_no_command = 0,  // not a window key: the game's
    page_taken = 1,       // a window key, done (or nothing here does it)
    page_full_screen = 2,
    page_next_look = 3,
    page_high_contrast = 4,
    page_calm = 5,
    page_one_switch = 6,
};

extern "C" EMSCRIPTEN_KEEPALIVE int web_run_window_command(int command);

// The page's key event through the windows' one table of window keys. The
// game may be waiting inside a key read: what runs here only speaks or
// sets, it neither draws into the game's picture nor waits.
extern "C" EMSCRIPTEN_KEEPALIVE int web_window_key(int function, int enter, int ctrl_alone,
                                                   int shift, int ctrl, int alt)
{
    host_key k;
    k.function = function;
    k.enter = enter != 0;
    k.ctrl_alone = ctrl_alone != 0;
    k.shift = shift != 0;
    k.ctrl = ctrl != 0;
    k.alt = alt != 0;
    return web_run_window_command(static_cast<int>(window_command_for(k)));
}

// A window command by its number (window_keys.h's enum): a window key, or a
// key of the key bar (shell_key's command). Answers as web_window_key.
extern "C" EMSCRIPTEN_KEEPALIVE int web_run_window_command(int command)
{
    auto c = static_cast<window_command>(command);
    switch (c) {
    case window_command::none:
        return page_no_command;
    case window_command::full_screen:
        return page_full_screen;
    case window_command::next_look:
        return page_next_look;
    case window_command::high_contrast:
        return page_high_contrast;
    case window_command::calm:
        return page_calm;
    case window_command::one_switch:
        return page_one_switch;
    default:
        break;
    }
    if (!run_window_command(c) && c == window_command::say_again)
        narrator_repeat();
    show_trainer();  // F10 may have turned it on or off
    return page_taken;
}

// The look's palette and pace, as the page keeps them.
extern "C" EMSCRIPTEN_KEEPALIVE void web_set_view(int high_contrast, int calm)
{
    the_backend().set_view(high_contrast != 0, calm != 0);
}

// The page's speech keys (web/speech.js): F1, Shift+F4, F5 to F9, Shift+F9,
// Ctrl alone (ctrl_alone 1); F4 itself is the page's. Returns the verbosity
// now (0 brief .. 2 full), which the page keeps.
extern "C" EMSCRIPTEN_KEEPALIVE int web_speech_key(int function, int shift, int ctrl_alone)
{
    host_key k;
    k.function = function;
    k.shift = shift != 0;
    k.ctrl_alone = ctrl_alone != 0;
    speech_command(window_command_for(k));
    return static_cast<int>(narrator_level());
}

// The trainer as the page kept it from an earlier visit.
extern "C" EMSCRIPTEN_KEEPALIVE void web_trainer_restore(int on)
{
    trainer_set_on(on != 0);
    show_trainer();
}

// The whole screen said again: speech switched on by the page's F4.
extern "C" EMSCRIPTEN_KEEPALIVE void web_say_again() { narrator_repeat(); }

// The verbosity the page kept from an earlier visit.
extern "C" EMSCRIPTEN_KEEPALIVE void web_speech_level(int level)
{
    if (level >= 0 && level <= 2)
        narrator_set_level(static_cast<narration_level>(level), false);
}

void web_sound_start();  // web_sound.cpp

int main()
{
    // Saved games from earlier visits are read while the title is drawn.
    web_load_files(files_dir);
    if (chdir(files_dir) != 0)
        // Through stderr (the page's console.warn): emscripten_log would
        // bring a printf of its own into the page's scripts.
        std::fputs("poker: no folder for saved games; saves will not be kept\n", stderr);

    web_backend& b = the_backend();
    static web_speech speech;
    platform_start(&b);
    access_start(&speech);
    add_notice_hearer(web_notice);
    // F10 and Shift+F10: the trainer beside the table.
    trainer_start();
    add_window_command_handler(trainer_window_command);
    web_sound_start();
    // Nothing here ends the program early: the page simply goes away. So no
    // program_end is ever thrown, and the build leaves exception catching out.
    poker_main();
    b.finish();
    platform_stop();
    web_program_ended();
    return 0;
}
