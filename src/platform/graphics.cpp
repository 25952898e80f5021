// The drawing layer: bars, lines, discs, fill patterns and text on the one
// 640x480 framebuffer of palette indices.
#include "platform/graphics.h"
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/internal.h"
#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

const unsigned int palette_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

static unsigned char pixels[SCREEN_WIDTH * SCREEN_HEIGHT];
static unsigned long generation = 0;
static int draw_colour = WHITE;
static int fill_pattern_id = SOLID_FILL;
static int fill_colour = WHITE;
static text_settings text_style = {DEFAULT_FONT, HORIZ_DIR, 1};
// Off: the calls keep their effects on the styles, the text events and the
// picture's generation, but put no pixel (a run whose outputs read none).
static bool pixels_on = true;

// Thick "///" hatching: three lit pixels of every eight along each row,
// moving one pixel left per row.
static bool slash_lit(int x, int y) { return ((x + y) & 7) < 3; }

static int fill_value(int x, int y)
{
    switch (fill_pattern_id) {
    case SOLID_FILL:
        return fill_colour;
    case SLASH_FILL:
        return slash_lit(x, y) ? fill_colour : BLACK;
    default:
        return BLACK;
    }
}

// Rows that may hold something other than black: a clear only wipes these,
// which keeps screens that redraw on every key cheap.
static int dirty_top = 0;
static int dirty_bottom = SCREEN_HEIGHT - 1;

// Rows drawn on (or cleared) since a backend last took them: a present need
// compare no others with what it showed.
static int touched_top = 0;
static int touched_bottom = SCREEN_HEIGHT - 1;

static inline void mark_rows(int top, int bottom)
{
    if (top < dirty_top)
        dirty_top = top;
    if (bottom > dirty_bottom)
        dirty_bottom = bottom;
    if (top < touched_top)
        touched_top = top;
    if (bottom > touched_bottom)
        touched_bottom = bottom;
}

static inline void put(int x, int y, int colour)
{
    if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) {
        pixels[y * SCREEN_WIDTH + x] = static_cast<unsigned char>(colour);
        mark_rows(y, y);
    }
}

static void clear_pixels()
{
    generation++;
    if (!pixels_on)
        return;
    if (dirty_top < touched_top)
        touched_top = dirty_top;
    if (dirty_bottom > touched_bottom)
        touched_bottom = dirty_bottom;
    if (dirty_top <= dirty_bottom)
        std::memset(pixels + dirty_top * SCREEN_WIDTH, 0,
                    static_cast<size_t>(dirty_bottom - dirty_top + 1) * SCREEN_WIDTH);
    dirty_top = SCREEN_HEIGHT;
    dirty_bottom = -1;
}

void graphics_reset()
{
    clear_pixels();
    touched_top = 0;
    touched_bottom = SCREEN_HEIGHT - 1;
    draw_colour = WHITE;
    fill_pattern_id = SOLID_FILL;
    fill_colour = WHITE;
    text_style = {DEFAULT_FONT, HORIZ_DIR, 1};
}

void initgraph(int* driver, int* mode, const char* /*path*/)
{
    // Detection always finds the VGA 640x480 16-colour mode here.
    if (driver)
        *driver = 9;
    if (mode)
        *mode = 2;
    graphics_reset();
}

void closegraph() {}

void cleardevice()
{
    clear_pixels();
    listeners_clear();
    if (backend* b = active_backend())
        b->on_clear();
}

int getmaxx() { return SCREEN_WIDTH - 1; }
int getmaxy() { return SCREEN_HEIGHT - 1; }
int getmaxcolor() { return 15; }

void setcolor(int colour) { draw_colour = colour & 15; }
int getcolor() { return draw_colour; }

void setfillstyle(int pattern, int colour)
{
    fill_pattern_id = pattern;
    fill_colour = colour & 15;
}

// Columns left..right of a row, column x taking cell[x % 8]: eight pixels a
// store where the row allows.
static void fill_row(unsigned char* row, int left, int right, const unsigned char cell[8])
{
    std::uint64_t word;
    std::memcpy(&word, cell, 8);
    int x = left;
    for (; x <= right && (x & 7); x++)
        row[x] = cell[x & 7];
    for (; x + 7 <= right; x += 8)
        std::memcpy(row + x, &word, 8);
    for (; x <= right; x++)
        row[x] = cell[x & 7];
}

void bar(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > SCREEN_WIDTH - 1)
        right = SCREEN_WIDTH - 1;
    if (bottom > SCREEN_HEIGHT - 1)
        bottom = SCREEN_HEIGHT - 1;
    if (left > right || top > bottom)
        return;
    generation++;
    if (!pixels_on)
        return;
    mark_rows(top, bottom);
    // The pattern repeats every eight pixels and every eight rows: work out
    // the 8x8 cell once.
    unsigned char cell[8][8];
    for (int r = 0; r < 8; r++)
        for (int i = 0; i < 8; i++)
            cell[r][i] = static_cast<unsigned char>(fill_value(i, r));
    for (int y = top; y <= bottom; y++)
        fill_row(pixels + y * SCREEN_WIDTH, left, right, cell[y & 7]);
}

static void plot_line(int x1, int y1, int x2, int y2, int colour)
{
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// Lines are cut to this box (the screen and one screen's size around it)
// before they are stepped. Every line the game draws lies inside it and keeps
// its exact pixels; one between far-off points gets a line within a pixel of
// the true one.
constexpr int clip_left = -SCREEN_WIDTH, clip_right = 2 * SCREEN_WIDTH - 1;
constexpr int clip_top = -SCREEN_HEIGHT, clip_bottom = 2 * SCREEN_HEIGHT - 1;

// Liang-Barsky on one side: p the step towards the side, q the room left.
static bool clip_side(double p, double q, double& t0, double& t1)
{
    if (p == 0.0)
        return q >= 0.0;
    double r = q / p;
    if (p < 0.0) {
        if (r > t1)
            return false;
        if (r > t0)
            t0 = r;
    } else {
        if (r < t0)
            return false;
        if (r < t1)
            t1 = r;
    }
    return true;
}

static int clamp_int(long long v, int low, int high)
{
    return static_cast<int>(v < low ? low : v > high ? high : v);
}

// Mended: end points out to the int limits are cut to the box first, so the
// stepping never overflows and a line always ends. False: nothing of it is in the box.
static bool clip_line(int& x1, int& y1, int& x2, int& y2)
{
    if (x1 >= clip_left && x1 <= clip_right && x2 >= clip_left && x2 <= clip_right &&
        y1 >= clip_top && y1 <= clip_bottom && y2 >= clip_top && y2 <= clip_bottom)
        return true;
    // Doubles hold every int and every difference of two exactly.
    double x0 = x1, y0 = y1, dx = double(x2) - x0, dy = double(y2) - y0;
    double t0 = 0.0, t1 = 1.0;
    if (!clip_side(-dx, x0 - clip_left, t0, t1) || !clip_side(dx, clip_right - x0, t0, t1) ||
        !clip_side(-dy, y0 - clip_top, t0, t1) || !clip_side(dy, clip_bottom - y0, t0, t1))
        return false;
    int nx1 = clamp_int(std::llround(x0 + t0 * dx), clip_left, clip_right);
    int ny1 = clamp_int(std::llround(y0 + t0 * dy), clip_top, clip_bottom);
    int nx2 = clamp_int(std::llround(x0 + t1 * dx), clip_left, clip_right);
    int ny2 = clamp_int(std::llround(y0 + t1 * dy), clip_top, clip_bottom);
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

void line(int x1, int y1, int x2, int y2)
{
    generation++;
    if (pixels_on && clip_line(x1, y1, x2, y2))
        plot_line(x1, y1, x2, y2, draw_colour);
}

// Inside test with half a pixel of slack, so a radius-2 disc is a round
// 5x5 dot without its corners rather than a plus sign.
static bool in_ellipse(long long dx, long long dy, long long rx, long long ry)
{
    double a = rx + 0.5, b = ry + 0.5;
    double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
    return (fx * fx) / (a * a) + (fy * fy) / (b * b) <= 1.0;
}

void fillellipse(int x, int y, int x_radius, int y_radius)
{
    generation++;
    if (!pixels_on)
        return;
    // In a wider type: -INT_MIN is no int, and x + radius may pass the limits.
    long long rx = std::llabs(x_radius), ry = std::llabs(y_radius);
    // Mended: only the rows and columns on screen are visited, so a disc of
    // any size or place ends at once.
    long long top = std::max(-ry, -static_cast<long long>(y));
    long long bottom = std::min(ry, SCREEN_HEIGHT - 1LL - y);
    long long left = std::max(-rx, -static_cast<long long>(x));
    long long right = std::min(rx, SCREEN_WIDTH - 1LL - x);
    for (long long dy = top; dy <= bottom; dy++) {
        for (long long dx = left; dx <= right; dx++) {
            if (!in_ellipse(dx, dy, rx, ry))
                continue;
            bool edge = !in_ellipse(dx - 1, dy, rx, ry) || !in_ellipse(dx + 1, dy, rx, ry) ||
                !in_ellipse(dx, dy - 1, rx, ry) || !in_ellipse(dx, dy + 1, rx, ry);
            int px = static_cast<int>(x + dx), py = static_cast<int>(y + dy);
            put(px, py, edge ? draw_colour : fill_value(px, py));
        }
    }
}

void settextstyle(int font, int direction, int size) { text_style = {font, direction, size}; }

static inline void fill_run(unsigned char* p, int length, unsigned char colour)
{
    // Most runs of stroked text are a single pixel: no call for those.
    if (length == 1)
        *p = colour;
    else
        std::memset(p, colour, static_cast<size_t>(length));
}

static void fill_glyph(int x, int y, const font_glyph& g, void* /*ctx*/)
{
    unsigned char colour = static_cast<unsigned char>(draw_colour);
    if (x + g.left >= 0 && x + g.right < SCREEN_WIDTH && y + g.top >= 0 &&
        y + g.bottom < SCREEN_HEIGHT) {
        // All on screen, as nearly every glyph is: no clipping per run.
        unsigned char* origin = pixels + y * SCREEN_WIDTH + x;
        for (int i = 0; i < g.count; i++) {
            const font_run& r = g.runs[i];
            fill_run(origin + r.dy * SCREEN_WIDTH + r.dx, r.length, colour);
        }
        mark_rows(y + g.top, y + g.bottom);
        return;
    }
    for (int i = 0; i < g.count; i++) {
        const font_run& r = g.runs[i];
        int row = y + r.dy, left = x + r.dx, end = left + r.length;
        if (row < 0 || row >= SCREEN_HEIGHT)
            continue;
        if (left < 0)
            left = 0;
        if (end > SCREEN_WIDTH)
            end = SCREEN_WIDTH;
        if (left >= end)
            continue;
        fill_run(pixels + row * SCREEN_WIDTH + left, end - left, colour);
        mark_rows(row, row);
    }
}

void outtextxy(int x, int y, const char* text)
{
    if (pixels_on)
        font_draw_glyphs(text_style.font, text_style.size, x, y, text, fill_glyph, nullptr);
    generation++;
    if (backend* b = active_backend())
        b->on_text(x, y, draw_colour, text_style.font, text_style.size, text);
}

int textwidth(const char* text) { return font_text_width(text_style.font, text_style.size, text); }

int textheight(const char* text)
{
    return font_text_height(text_style.font, text_style.size, text);
}

text_settings gettextsettings() { return text_style; }
fill_settings getfillsettings() { return {fill_pattern_id, fill_colour}; }

int getpixel(int x, int y)
{
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
        return 0;
    return pixels[y * SCREEN_WIDTH + x];
}

void set_pixels_drawn(bool on) { pixels_on = on; }
bool pixels_drawn() { return pixels_on; }

const unsigned char* framebuffer() { return pixels; }
unsigned long framebuffer_generation() { return generation; }

bool take_touched_rows(int* top, int* bottom)
{
    *top = touched_top;
    *bottom = touched_bottom;
    touched_top = SCREEN_HEIGHT;
    touched_bottom = -1;
    return *top <= *bottom;
}
