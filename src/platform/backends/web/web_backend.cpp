// The web backend and its entry point: the game in a browser page, its blocking
// waits turned into browser waits by ASYNCIFY. The page side is web_library.js.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <emscripten.h>

#include <cstdint>
#include <ctime>
#include <unistd.h>

// Implemented in web_library.js. The three that wait suspend the program
// (ASYNCIFY) and resume it from the browser's event loop.
extern "C" {
int web_trace_enabled();
void web_trace_text(int x, int y, int colour, int font, int size, const char* text);
void web_trace_clear();
int web_take_key();
void web_wait_key();
void web_sleep(int ms);
void web_load_files(const char* dir);
void web_save_files();
int web_frame_due();
void web_present(const std::uint32_t* rgba);
void web_program_ended();
}

namespace {

// The saved games live here; the page backs it with the browser's IndexedDB.
const char* const files_dir = "/poker";

// Polls and clock reads run free for this long before giving the browser a
// turn: a turn costs a few milliseconds, so taking one per poll would crawl.
constexpr double yield_interval_ms = 10.0;
// While a present is owed but the display frame has not come yet.
constexpr int frame_wait_ms = 8;

std::uint32_t rgba_of(unsigned int rgb)
{
    // ImageData wants the bytes R, G, B, A in memory; wasm is little-endian.
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

class web_backend : public backend {
public:
    web_backend()
        : start_ms(emscripten_get_now()), last_yield_ms(start_ms),
          trace(web_trace_enabled() != 0)
    {
        for (int i = 0; i < 16; i++)
            palette[i] = rgba_of(palette_rgb[i]);
    }

    void wait_for_key() override
    {
        save_files_if_written();
        if (framebuffer_generation() != presented)
            present();
        web_wait_key();
        after_turn();
    }

    void idle() override
    {
        if (emscripten_get_now() - last_yield_ms < yield_interval_ms)
            return;
        save_files_if_written();
        unsigned long generation = framebuffer_generation();
        bool drew = generation != generation_at_turn;
        if (generation != presented && web_frame_due())
            present();
        if (drew) {
            // Still drawing: a bare turn, so the drawing keeps its pace.
            web_sleep(0);
        } else {
            // Nothing drawn since the last turn, so the program is only
            // watching the keys and the clock. No key can come in and the
            // clock cannot move on before the next tick, so sleep until then
            // (a key wakes it early); the loop sees exactly what it would
            // have seen by spinning.
            long ms = millis();
            int wait = static_cast<int>(CLOCK_TICK_MS - ms % CLOCK_TICK_MS);
            if (generation != presented && wait > frame_wait_ms)
                wait = frame_wait_ms;
            web_sleep(wait);
        }
        after_turn();
    }

    long millis() override { return static_cast<long>(emscripten_get_now() - start_ms); }

    long seconds_of_day() override { return static_cast<long>(std::time(nullptr)); }

    void on_text(int x, int y, int colour, int font, int size, const char* text) override
    {
        if (trace)
            web_trace_text(x, y, colour, font, size, text);
    }

    void on_clear() override
    {
        if (trace)
            web_trace_clear();
    }

    void on_files_written() override { files_written = true; }

    // The program has returned: the last screen and any written files go out.
    void finish()
    {
        save_files_if_written();
        if (framebuffer_generation() != presented)
            present();
    }

private:
    void present()
    {
        const unsigned char* fb = framebuffer();
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++)
            rgba[i] = palette[fb[i] & 15];
        web_present(rgba);
        presented = framebuffer_generation();
    }

    // Keys typed while the program was suspended join the queue in order.
    void after_turn()
    {
        for (int code; (code = web_take_key()) >= 0;)
            push_key(code);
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

    double start_ms;
    double last_yield_ms;
    bool trace;
    bool files_written = false;
    unsigned long presented = ~0UL;
    unsigned long generation_at_turn = 0;
    std::uint32_t palette[16];
    std::uint32_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT];
};

}  // namespace

int main()
{
    // Saved games from earlier visits are in place before the game starts.
    web_load_files(files_dir);
    if (chdir(files_dir) != 0)
        emscripten_log(EM_LOG_WARN, "poker: no folder for saved games; saves will not be kept");

    // Static: the backend holds a whole screen of RGBA, too big for the stack.
    static web_backend b;
    platform_start(&b);
    // Nothing here ends the program early: the page simply goes away. So no
    // program_end is ever thrown, and the build leaves exception catching out.
    poker_main();
    b.finish();
    platform_stop();
    web_program_ended();
    return 0;
}
