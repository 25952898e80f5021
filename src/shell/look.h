// The looks of the picture on the window (sharp, smooth, scan lines), the
// palette as shown (normal or high contrast), and the drawing of the 640x480
// framebuffer into any 32-bit pixel buffer: an SDL or X surface, a Win32 DIB,
// a canvas's ImageData. The framebuffer itself is never touched.
#pragma once
#include "backends/changed_bands.h"

#include <cstdint>
#include <string>
#include <vector>

enum class look { sharp, smooth, scan_lines };

// The word kept in the settings file, and back; false for an unknown word.
const char* look_name(look l);
bool look_named(const std::string& name, look* l);
// Sharp, smooth, scan lines, and round again.
look next_look(look l);
// The look's name as the key bar and the note line say it ("Scan lines").
const char* look_title(look l);
// What the note line says where scan lines have no room to be drawn.
const char* scan_lines_note();

// The 16 colours as shown: 0xRRGGBB. High contrast lifts every colour the
// game writes text in to at least 4.5:1 against black (and keeps red at
// 4.5:1 against the white of a card).
const unsigned int* shown_palette(bool high_contrast);

// A rectangle of buffer pixels.
struct shell_rect {
    int x = 0, y = 0, w = 0, h = 0;
};
inline bool rect_contains(const shell_rect& r, int x, int y)
{
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// A buffer of 32-bit pixels; each channel's 8 bits a whole byte of the
// pixel (at a shift of 0, 8, 16 or 24), `alpha` or'ed into every pixel in a
// byte no channel uses (0 where the buffer has none).
struct pixel_target {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // pixels from one row to the next
    int red_shift = 16, green_shift = 8, blue_shift = 0;
    std::uint32_t alpha = 0;
    std::uint32_t rgb(unsigned int rgb) const;  // 0xRRGGBB in the buffer's order
    void fill(const shell_rect& r, std::uint32_t value) const;
};

// Draws the framebuffer's picture into a rectangle of a pixel buffer in a
// look, and after the first drawing only the bands that changed.
class picture_drawing {
public:
    // A new buffer, picture rectangle, look or palette: the next update
    // draws the whole buffer (black around the picture).
    void reset(const pixel_target& t, const shell_rect& picture, look l, bool high_contrast);
    // Brings the buffer up to date with the framebuffer `fb`; returns how
    // many parts of the buffer changed (0 to most), put in parts; *all says
    // whether the whole buffer was drawn. `touched_top..bottom` are the rows
    // the game may have drawn on since the last update (all when unsure).
    int update(const unsigned char* fb, int touched_top, int touched_bottom, bool* all,
               shell_rect* parts, int most);
    // The screen pixel shown at buffer pixel (bx, by); false off the picture.
    bool screen_point(int bx, int by, int* x, int* y) const;
    // Scan lines are drawn (the picture has two or more rows per screen row).
    bool scan_lines_drawn() const { return line_every != 0; }
    const shell_rect& picture() const { return place; }

private:
    void draw(const unsigned char* fb, const screen_band& band);
    shell_rect on_buffer(const screen_band& band) const;
    void draw_nearest(const unsigned char* fb, const shell_rect& r, const screen_band& band);
    void draw_smooth(const unsigned char* fb, const shell_rect& r);
    void draw_scan_lines(const unsigned char* fb, const shell_rect& r);
    const std::uint32_t* across(const unsigned char* fb, int y, int dx0, int n);
    void plan_runs();

    pixel_target target;
    shell_rect place;
    look mode = look::sharp;
    bool blended = false;  // smooth at a size that blends (at 640x480 it is sharp)
    int line_every = 0;    // scan lines: each factor's last row is dark; 0 none
    bool everything = true;
    std::uint32_t bright[16] = {};
    std::uint64_t spread[16] = {};         // each colour's bytes of a pixel 16 bits apart
    std::vector<int> source_x, source_y;   // nearest: the screen pixel each buffer pixel shows
    std::vector<int> first_x, first_y;     // smooth: the first of the two screen pixels blended
    std::vector<int> weight_x, weight_y;   // and the second's share, of 256
    std::vector<int> last_x, last_y;       // and the last screen pixel each one reads
    int run_width = 0;                     // the table's words a run (2, 4, 8), or 0: none
    std::vector<int> run_start;            // the first buffer column blending from each screen one
    std::vector<int> run_pattern;          // its run's pattern of shares, times 256
    std::vector<std::uint32_t> run_blend;  // each pattern's run for each pair of colours
    std::vector<unsigned char> pairs;      // a screen row's pixels and their right neighbours
    std::vector<std::uint32_t> rows[2];    // two screen rows blended across (across())
    int row_of[2] = {-1, -1};
    int fresher = 0;                   // the slot used last
    std::vector<int> kin;              // in a call: the first row above alike with each
    std::vector<unsigned char> shown;  // the framebuffer as last drawn
};
