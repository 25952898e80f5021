// How the window shows the 640x480 picture: sharp whole-factor pixels, a
// smooth 4:3 fill, or whole-factor pixels with dark lines between the rows.
// The framebuffer itself is never touched; only its copy on the window is.
#pragma once
#include "backends/changed_bands.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <string>
#include <vector>

enum class display_mode { sharp, smooth, scan_lines };

// The word kept in the settings file, and back; false for an unknown word.
const char* display_mode_name(display_mode m);
bool display_mode_named(const std::string& name, display_mode* m);
// Sharp, smooth, scan lines, and round again.
display_mode next_display_mode(display_mode m);

// F3: a window-level key the game never sees, like Alt+Enter.
bool is_display_mode_key(const SDL_Event& e);

// Where the picture goes on a surface of this size, centred, the rest black:
// sharp and scan lines at the largest whole factor that fits (else the
// largest 4:3 rectangle), smooth always the largest 4:3 rectangle.
SDL_Rect display_picture_rect(display_mode m, int width, int height);

// Stores one row of pixel values in the surface's own pixel size.
void store_pixels(unsigned char* dst, const Uint32* values, int n, int bytes);

// The drawing of the looks other than sharp (which sdl_picture does itself).
class display_look {
public:
    display_mode mode = display_mode::sharp;

    // A new surface or picture rectangle.
    void reset(SDL_Surface* s, const SDL_Rect& picture);
    // The screen pixels whose surface pixels a change to `band` alters: the
    // smooth filter blends each screen pixel into its neighbours' places too.
    screen_band reach(const screen_band& band) const;
    // Draws the surface rectangle r of the picture from the framebuffer;
    // false when the plain sharp drawing is the one to use.
    bool draw(const unsigned char* fb, const SDL_Rect& r);

private:
    void draw_smooth(const unsigned char* fb, const SDL_Rect& r);
    void draw_scan_lines(const unsigned char* fb, const SDL_Rect& r);
    const Uint64* across(const unsigned char* fb, int y, int dx0, int n, int slot);
    // Where each channel's 8 bits lie in a blended word.
    static constexpr Uint64 lanes = 0x000000FF00FF00FFull;

    SDL_Surface* surface = nullptr;
    SDL_Rect picture {0, 0, 0, 0};
    int line_every = 0;  // scan lines: each factor's last surface row is dark; 0 none
    Uint32 bright[16] = {}, dark[16] = {};
    int shift[3] = {}, loss[3] = {};  // the surface's red, green and blue
    Uint32 alpha = 0;
    Uint64 spread[16] = {};               // each colour's red, green and blue 16 bits apart
    std::vector<int> first_x, first_y;    // smooth: the first of the two screen pixels blended
    std::vector<int> weight_x, weight_y;  // and the second's share, of 256
    std::vector<Uint32> values;
    std::vector<int> second_x;    // and the second, held at the right edge
    std::vector<Uint64> rows[2];  // two screen rows blended across (across())
    int row_of[2] = {-1, -1};
};
