// The drawing layer: bars, lines, discs, fill patterns and text on the one
// 640x480 framebuffer of palette indices.
#include "platform/graphics.h"
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/internal.h"
#include "platform/narrator.h"
#include "platform/press.h"

#include <cmath>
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

// Thick "///" hatching: three lit pixels of every eight along each row,
// moving one pixel left per row.
static bool slash_lit(int x, int y)
{
    return ((x + y) & 7) < 3;
}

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

static inline void mark_rows(int top, int bottom)
{
    if (top < dirty_top)
        dirty_top = top;
    if (bottom > dirty_bottom)
        dirty_bottom = bottom;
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
    if (dirty_top <= dirty_bottom)
        std::memset(pixels + dirty_top * SCREEN_WIDTH, 0,
                    static_cast<size_t>(dirty_bottom - dirty_top + 1) * SCREEN_WIDTH);
    dirty_top = SCREEN_HEIGHT;
    dirty_bottom = -1;
    generation++;
}

void graphics_reset()
{
    clear_pixels();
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
    narrator_clear();
    press_clear();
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

void bar(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > SCREEN_WIDTH - 1) right = SCREEN_WIDTH - 1;
    if (bottom > SCREEN_HEIGHT - 1) bottom = SCREEN_HEIGHT - 1;
    if (left > right || top > bottom)
        return;
    mark_rows(top, bottom);
    for (int y = top; y <= bottom; y++) {
        unsigned char* row = pixels + y * SCREEN_WIDTH;
        if (fill_pattern_id == SOLID_FILL) {
            std::memset(row + left, fill_colour, static_cast<size_t>(right - left + 1));
        } else {
            // The pattern repeats every eight pixels: work out one cell per row.
            unsigned char cell[8];
            for (int i = 0; i < 8; i++)
                cell[i] = static_cast<unsigned char>(fill_value(i, y));
            for (int x = left; x <= right; x++)
                row[x] = cell[x & 7];
        }
    }
    generation++;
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
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void line(int x1, int y1, int x2, int y2)
{
    plot_line(x1, y1, x2, y2, draw_colour);
    generation++;
}

// Inside test with half a pixel of slack, so a radius-2 disc is a round
// 5x5 dot without its corners rather than a plus sign.
static bool in_ellipse(int dx, int dy, int rx, int ry)
{
    double a = rx + 0.5, b = ry + 0.5;
    return (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
}

void fillellipse(int x, int y, int rx, int ry)
{
    if (rx < 0) rx = -rx;
    if (ry < 0) ry = -ry;
    for (int dy = -ry; dy <= ry; dy++) {
        for (int dx = -rx; dx <= rx; dx++) {
            if (!in_ellipse(dx, dy, rx, ry))
                continue;
            bool edge = !in_ellipse(dx - 1, dy, rx, ry) || !in_ellipse(dx + 1, dy, rx, ry) ||
                        !in_ellipse(dx, dy - 1, rx, ry) || !in_ellipse(dx, dy + 1, rx, ry);
            put(x + dx, y + dy, edge ? draw_colour : fill_value(x + dx, y + dy));
        }
    }
    generation++;
}

void settextstyle(int font, int direction, int size)
{
    text_style = {font, direction, size};
}

static void plot_text_pixel(int x, int y, void* /*ctx*/)
{
    put(x, y, draw_colour);
}

void outtextxy(int x, int y, const char* text)
{
    font_draw(text_style.font, text_style.size, x, y, text, plot_text_pixel, nullptr);
    generation++;
    narrator_text(x, y, draw_colour, text_style.font, text_style.size, text);
    if (backend* b = active_backend())
        b->on_text(x, y, draw_colour, text_style.font, text_style.size, text);
}

int textwidth(const char* text)
{
    return font_text_width(text_style.font, text_style.size, text);
}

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

const unsigned char* framebuffer() { return pixels; }
unsigned long framebuffer_generation() { return generation; }
