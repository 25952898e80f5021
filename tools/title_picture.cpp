// Build-time: draws the title as the game does and writes its picture as a page script,
// which the page puts on its canvas before the game's code has even been compiled.
//
// usage: title_picture <out.js>
// The script sets window.poker_title_picture = { colours, runs }: colours are the 16 shown
// colours as 0xRRGGBB, runs the screen row by row as runs of one colour, each run one
// UTF-16 unit of the string, (length - 1) * 16 + colour: the page reads a run a step.
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "screens/screens.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One unit of a JavaScript string literal: printable ASCII as itself (but for the quote,
// the backslash and the < that could end the page's script), the rest escaped.
void put_unit(std::string& out, unsigned int unit)
{
    if (unit >= 0x20 && unit < 0x7F && unit != '\'' && unit != '\\' && unit != '<') {
        out += static_cast<char>(unit);
        return;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", unit);
    out += escaped;
}

void put_run(std::string& out, int colour, long length)
{
    while (length > 0) {
        // The longest run a unit holds is 4096; lone surrogates (0xD800..0xDFFF, runs of
        // 3457 to 3584) would not survive as text, so those go as two runs.
        long most = 4096;
        if (length >= 3457 && length <= 3584)
            most = 3456;
        long part = length < most ? length : most;
        put_unit(out, static_cast<unsigned int>((part - 1) * 16 + colour));
        length -= part;
    }
}

std::string runs_of(const unsigned char* pixels, long count)
{
    std::string out;
    long start = 0;
    for (long i = 1; i <= count; i++) {
        if (i == count || pixels[i] != pixels[start]) {
            put_run(out, pixels[start] & 15, i - start);
            start = i;
        }
    }
    return out;
}

const char* out_path = nullptr;

int write_picture()
{
    std::string colours;
    for (int i = 0; i < 16; i++) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s0x%06X", i ? ", " : "", palette_rgb[i]);
        colours += hex;
    }
    std::string runs = runs_of(framebuffer(), static_cast<long>(SCREEN_WIDTH) * SCREEN_HEIGHT);
    std::FILE* out = std::fopen(out_path, "w");
    if (!out) {
        std::perror(out_path);
        return 1;
    }
    std::fprintf(out,
                 "// Made by the build (tools/title_picture.cpp): the title as the game draws "
                 "it.\n'use strict';\nwindow.poker_title_picture = {\n  colours: [%s],\n  runs: "
                 "'%s',\n};\n",
                 colours.c_str(), runs.c_str());
    if (std::fclose(out) != 0) {
        std::perror(out_path);
        return 1;
    }
    return 0;
}

// The title draws, then waits for its key: the picture is complete there, and the
// program ends (the web build's code catches no exception to end it otherwise).
class title_backend final : public backend {
public:
    void wait_for_key() override { std::exit(write_picture()); }
    void idle() override {}
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }
};

}  // namespace

// The web build binds the waits to its one backend (backend.h); this program has its own.
#ifdef __EMSCRIPTEN__
void backend_wait_for_key(backend* b) { b->wait_for_key(); }
void backend_idle(backend* b) { b->idle(); }
void backend_idle_polling_keys(backend* b) { b->idle_polling_keys(); }
void backend_before_files(backend* b) { b->before_files(); }
bool backend_lock_files(backend* b) { return b->lock_files(); }
void backend_unlock_files(backend* b) { b->unlock_files(); }
#endif

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: title_picture <out.js>\n");
        return 2;
    }
    out_path = argv[1];
    title_backend b;
    platform_start(&b);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    title_screen();
    std::fprintf(stderr, "title_picture: the title never waited for its key\n");
    return 1;
}
