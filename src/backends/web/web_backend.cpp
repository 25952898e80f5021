// The web backend and its entry point: the game in a browser page, its blocking
// waits turned into browser waits by ASYNCIFY. The page side is web_library.js.
#include "access/access.h"
#include "backends/changed_bands.h"
#include "game.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/picture.h"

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

class web_backend final : public backend {
public:
    web_backend()
            : start_ms(emscripten_get_now()), last_yield_ms(start_ms),
              trace(web_trace_enabled() != 0)
    {
        for (int i = 0; i < 256; i++)
            pair_palette[i] = rgba_of(palette_rgb[i & 15]) |
                static_cast<std::uint64_t>(rgba_of(palette_rgb[i >> 4])) << 32;
    }

    // The picture first, then the words for it: the narrator's work on a
    // new screen need not hold up the screen itself.
    void before_key_wait() override
    {
        if (framebuffer_generation() != presented)
            present();
    }

    void wait_for_key() override
    {
        save_files_if_written();
        if (framebuffer_generation() != presented)
            present();
        web_wait_key();
        after_turn();
        run_ms = busy_run_ms;
    }

    void idle() override
    {
        if (emscripten_get_now() - last_yield_ms < run_ms)
            return;
        save_files_if_written();
        unsigned long generation = framebuffer_generation();
        bool drew = generation != generation_at_turn;
        if (generation != presented && web_frame_due())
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
        web_wait_frame();
        if (framebuffer_generation() != presented)
            present();
        after_turn();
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
    void present()
    {
        // Only rows drawn on since the last present can differ from it: a
        // compare of the whole screen each frame cost more than the drawing.
        int top = 0, bottom = -1;
        bool touched = take_touched_rows(&top, &bottom);
        presented = framebuffer_generation();
        if (!touched)
            return;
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

    // Keys typed while the program was suspended join the queue in order;
    // a press goes through the zones of the screen that asks for a key next.
    void after_turn()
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
        last_yield_ms = emscripten_get_now();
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

// The page's say-again key: the whole table, or the screen, in words once more.
extern "C" EMSCRIPTEN_KEEPALIVE void web_say_again() { narrator_repeat(); }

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
    web_sound_start();
    // Nothing here ends the program early: the page simply goes away. So no
    // program_end is ever thrown, and the build leaves exception catching out.
    poker_main();
    b.finish();
    platform_stop();
    web_program_ended();
    return 0;
}
