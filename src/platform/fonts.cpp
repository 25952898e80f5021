// The three fonts: draws and measures text in the 8x8 bitmap font and the two
// stroked Hershey faces, from the tables tools/fontconv.cpp generates at build time.
#include "platform/fonts.h"

#include "font_data.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Stroked sizes scale font units to pixels by x/48 across and y/48 down. Hershey
// capitals are 21 units tall and wide ("W" and "M" take 24 units), so the sans
// face is drawn condensed to about two thirds of its width: that lets a 15-letter
// name of Ws fit its 210-pixel column at size 3 while the letters stay tall enough
// to fill rows 30 pixels apart. The European face keeps its proportions.
// Size 0 (only the broke screen picks it, at random) draws as size 1; sizes
// above 10 draw as 10.
constexpr int scale_den = 48;
struct stroke_scale {
    int x, y;
};

constexpr stroke_scale sans_scales[11] = {
    {16, 24}, {16, 24},  {22, 32},  {27, 40},  {38, 56},   {48, 72},
    {59, 88}, {70, 104}, {81, 120}, {97, 144}, {113, 168},
};
constexpr stroke_scale european_scales[11] = {
    {24, 24}, {24, 24}, {36, 36},   {48, 48},   {60, 60},   {72, 72},
    {84, 84}, {96, 96}, {108, 108}, {120, 120}, {132, 132},
};

// The tab (which starts two instruction lines) advances as far as four spaces.
constexpr int tab_spaces = 4;

int clamp_size(int size) { return size < 1 ? 1 : size > 10 ? 10 : size; }

// Rounds towards minus infinity, so that ink at font unit u lands on pixel
// floor(u * scale): ink inside a glyph's [0, advance) stays inside its width.
long long floor_div(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

const font_data::stroke_font* stroke_font_for(int font)
{
    if (font == SANS_SERIF_FONT)
        return &font_data::sans_serif;
    if (font == EUROPEAN_FONT)
        return &font_data::european;
    return nullptr;  // every other font number is the bitmap font
}

stroke_scale stroke_scale_for(int font, int size)
{
    return (font == SANS_SERIF_FONT ? sans_scales : european_scales)[clamp_size(size)];
}

// Advance of a byte in font units: tabs are fixed, bytes without a glyph take no room.
int stroke_advance(const font_data::stroke_font& f, unsigned char c)
{
    if (c == '\t')
        return tab_spaces * f.glyphs[0].advance;
    if (c < 32 || c > 126)
        return 0;
    return f.glyphs[c - 32].advance;
}

// One-pixel Bresenham line from (x0, y0) to (x1, y1) without its first point,
// which the previous segment of the stroke (or the stroke's start) has plotted.
void line_after_start(int x0, int y0, int x1, int y1, plot_fn plot, void* ctx)
{
    int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        plot(x0, y0, ctx);
    }
}

void draw_stroked(const font_data::stroke_font& f, stroke_scale s, int x, int y,
                  const unsigned char* text, plot_fn plot, void* ctx)
{
    long long pen = 0;  // font units from x
    for (; *text; ++text) {
        unsigned char c = *text;
        if (c >= 32 && c <= 126) {
            const font_data::stroke_glyph& g = f.glyphs[c - 32];
            const std::int8_t* p = f.points + 2 * g.first;
            const std::int8_t* end = p + 2 * g.count;
            bool in_stroke = false;
            int last_x = 0, last_y = 0;
            for (; p != end; p += 2) {
                if (p[0] == font_data::pen_up_marker) {
                    in_stroke = false;
                    continue;
                }
                int px = x + int(floor_div((pen + p[0]) * s.x, scale_den));
                int py = y + int(floor_div(p[1] * s.y, scale_den));
                if (in_stroke)
                    line_after_start(last_x, last_y, px, py, plot, ctx);
                else
                    plot(px, py, ctx);
                in_stroke = true;
                last_x = px;
                last_y = py;
            }
        }
        pen += stroke_advance(f, c);
    }
}

void draw_bitmap(int size, int x, int y, const unsigned char* text, plot_fn plot, void* ctx)
{
    int n = clamp_size(size);
    for (; *text; ++text, x += 8 * n) {
        const std::uint8_t* rows = font_data::bitmap_glyphs[*text];
        for (int r = 0; r < 8; ++r) {
            for (int col = 0; col < 8; ++col) {
                if (!(rows[r] & (0x80 >> col)))
                    continue;
                int bx = x + col * n, by = y + r * n;
                for (int dy = 0; dy < n; ++dy)
                    for (int dx = 0; dx < n; ++dx)
                        plot(bx + dx, by + dy, ctx);
            }
        }
    }
}

// ---- Glyphs as cached runs of pixels ----

// Where a glyph's runs sit in the pool, and their box; count < 0: not worked out yet.
struct span_ref {
    std::uint32_t first = 0;
    std::int32_t count = -1;
    std::int16_t left = 0, top = 0, right = -1, bottom = -1;
};

// A stroked glyph at pen offset pen*scale = 48q + r lands q pixels right of
// where it lands at offset r, so it has 48 shapes per size; a bitmap glyph one.
constexpr int offsets = scale_den;
constexpr int stroke_block = 95 * offsets;  // one font at one size
constexpr int bitmap_block = 256;

// Blocks made on first use: a run touches only the few sizes it draws.
struct span_cache {
    std::vector<font_run> pool;
    std::vector<span_ref> stroke[2][11];
    std::vector<span_ref> bitmap[11];
};

span_ref& slot_in(std::vector<span_ref>& block, size_t size, size_t at)
{
    if (block.empty())
        block.resize(size);
    return block[at];
}

span_cache& cache()
{
    static span_cache c;
    return c;
}

void collect_pixel(int x, int y, void* ctx)
{
    static_cast<std::vector<std::pair<int, int>>*>(ctx)->emplace_back(y, x);
}

// Sorted by row, then column; repeated pixels (strokes cross) merged.
void add_runs(std::vector<std::pair<int, int>>& pixels, span_cache& c, span_ref& ref)
{
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    ref.first = static_cast<std::uint32_t>(c.pool.size());
    for (size_t i = 0; i < pixels.size();) {
        size_t j = i + 1;
        while (j < pixels.size() && pixels[j].first == pixels[i].first &&
               pixels[j].second == pixels[j - 1].second + 1)
            j++;
        font_run run {short(pixels[i].second), short(pixels[i].first), short(j - i)};
        c.pool.push_back(run);
        if (i == 0 || run.dx < ref.left)
            ref.left = run.dx;
        if (i == 0 || run.dx + run.length - 1 > ref.right)
            ref.right = short(run.dx + run.length - 1);
        if (i == 0)
            ref.top = run.dy;
        ref.bottom = run.dy;
        i = j;
    }
    ref.count = static_cast<std::int32_t>(c.pool.size() - ref.first);
}

const span_ref& stroke_glyph_runs(int font, int size, const font_data::stroke_font& f,
                                  stroke_scale s, unsigned char ch, int r)
{
    span_cache& c = cache();
    span_ref& ref = slot_in(c.stroke[font == SANS_SERIF_FONT ? 0 : 1][clamp_size(size)],
                            stroke_block, static_cast<size_t>((ch - 32) * offsets + r));
    if (ref.count >= 0)
        return ref;
    // Drawn exactly as draw_stroked draws it, with the pen's sub-pixel part r.
    std::vector<std::pair<int, int>> pixels;
    const font_data::stroke_glyph& g = f.glyphs[ch - 32];
    const std::int8_t* p = f.points + 2 * g.first;
    const std::int8_t* end = p + 2 * g.count;
    bool in_stroke = false;
    int last_x = 0, last_y = 0;
    for (; p != end; p += 2) {
        if (p[0] == font_data::pen_up_marker) {
            in_stroke = false;
            continue;
        }
        int px = int(floor_div(r + p[0] * s.x, scale_den));
        int py = int(floor_div(p[1] * s.y, scale_den));
        if (in_stroke)
            line_after_start(last_x, last_y, px, py, collect_pixel, &pixels);
        else
            collect_pixel(px, py, &pixels);
        in_stroke = true;
        last_x = px;
        last_y = py;
    }
    add_runs(pixels, c, ref);
    return ref;
}

const span_ref& bitmap_glyph_runs(int size, unsigned char ch)
{
    span_cache& c = cache();
    span_ref& ref = slot_in(c.bitmap[clamp_size(size)], bitmap_block, ch);
    if (ref.count >= 0)
        return ref;
    std::vector<std::pair<int, int>> pixels;
    const unsigned char one[2] = {ch, 0};
    draw_bitmap(size, 0, 0, one, collect_pixel, &pixels);
    add_runs(pixels, c, ref);
    return ref;
}

void emit_glyph(const span_ref& ref, int x, int y, glyph_fn emit, void* ctx)
{
    if (ref.count <= 0)
        return;
    font_glyph g {
        cache().pool.data() + ref.first, ref.count, ref.left, ref.top, ref.right, ref.bottom};
    emit(x, y, g, ctx);
}

}  // namespace

void font_draw_glyphs(int font, int size, int x, int y, const char* text, glyph_fn emit, void* ctx)
{
    if (!text)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const font_data::stroke_font* f = stroke_font_for(font);
    if (!f) {
        int step = 8 * clamp_size(size);
        for (; *bytes; ++bytes, x += step)
            emit_glyph(bitmap_glyph_runs(size, *bytes), x, y, emit, ctx);
        return;
    }
    stroke_scale s = stroke_scale_for(font, size);
    long long pen = 0;  // font units from x
    for (; *bytes; ++bytes) {
        unsigned char ch = *bytes;
        if (ch >= 32 && ch <= 126) {
            long long at = pen * s.x;
            long long q = floor_div(at, scale_den);
            int r = int(at - q * scale_den);
            emit_glyph(stroke_glyph_runs(font, size, *f, s, ch, r), x + int(q), y, emit, ctx);
        }
        pen += stroke_advance(*f, ch);
    }
}

void font_draw(int font, int size, int x, int y, const char* text, plot_fn plot, void* ctx)
{
    if (!text)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (const font_data::stroke_font* f = stroke_font_for(font))
        draw_stroked(*f, stroke_scale_for(font, size), x, y, bytes, plot, ctx);
    else
        draw_bitmap(size, x, y, bytes, plot, ctx);
}

int font_text_width(int font, int size, const char* text)
{
    if (!text)
        return 0;
    const font_data::stroke_font* f = stroke_font_for(font);
    long long units = 0, length = 0;
    for (const char* p = text; *p; ++p, ++length)
        if (f)
            units += stroke_advance(*f, static_cast<unsigned char>(*p));
    if (!f)
        return int(8 * clamp_size(size) * length);
    // Rounded up, so the last glyph's rightmost ink pixel is inside the width.
    long long s = stroke_scale_for(font, size).x;
    return int((units * s + scale_den - 1) / scale_den);
}

int font_text_height(int font, int size, const char*)
{
    const font_data::stroke_font* f = stroke_font_for(font);
    if (!f)
        return 8 * clamp_size(size);
    // The rows a capital covers, from the cap top to the baseline inclusive.
    return int(floor_div(f->cap_height * stroke_scale_for(font, size).y, scale_den)) + 1;
}
