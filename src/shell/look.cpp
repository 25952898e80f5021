// The looks' names, the palettes as shown, and the picture drawn in each
// look into a 32-bit buffer, only the changed bands after the first time.
#include "shell/look.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

namespace {

const struct {
    look l;
    const char* name;
    const char* title;
} look_names[] = {
    {look::sharp, "sharp", "Sharp"},
    {look::smooth, "smooth", "Smooth"},
    {look::scan_lines, "scan_lines", "Scan lines"},
};

// Each colour the game writes text in at 4.5:1 or more against black, hue
// kept; red also at 4.5:1 against a card's white, which leaves it a narrow
// band of brightness. Colours that already reach it stay.
const unsigned int high_contrast_rgb[16] = {
    0x000000, 0x4080FF, 0x00AA00, 0x00AAAA, 0xEB0000, 0xD040D0, 0xC07010, 0xAAAAAA,
    0x808080, 0x8080FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The dark lines show a quarter of the row's colour (each byte shifted down
// two bits): dark enough to read as the gaps of an old monitor, light enough
// to keep the picture bright.
constexpr int dark_shift = 2;
constexpr std::uint32_t dark_bits = 0x3F3F3F3Fu;  // what stays of each byte
// Smooth's table of blended runs (pattern by pair by run width) is used
// where it takes this many words a pair or fewer (128 KB; the edges'
// patterns add a few that are seldom read).
constexpr size_t most_run_words = 64;
// Changed rows further apart than this are shown as separate parts.
constexpr int band_gap = 8;
// Where each byte of a pixel lies in a blended word.
constexpr std::uint64_t lanes = 0x00FF00FF00FF00FFull;

// For `size` buffer pixels across `screen` screen pixels, the screen pixel
// each buffer pixel's centre falls after, and how far on (of 256): the usual
// bilinear sampling, held at the edges.
void sample_points(int size, int screen, std::vector<int>& first, std::vector<int>& weight)
{
    first.resize(size);
    weight.resize(size);
    for (int i = 0; i < size; i++) {
        long long at = (static_cast<long long>(2 * i + 1) * screen - size) * 256 / (2LL * size);
        at = std::max(0LL, at);
        int p = static_cast<int>(at >> 8), w = static_cast<int>(at & 255);
        if (p >= screen - 1)
            p = screen - 1, w = 0;
        first[i] = p;
        weight[i] = w;
    }
}

// The bytes of a pixel each in its own 16 bits of a word, to blend; and back.
std::uint64_t spread_bytes(std::uint32_t v)
{
    std::uint64_t s = 0;
    for (int k = 0; k < 4; k++)
        s |= static_cast<std::uint64_t>(v >> (8 * k) & 0xFF) << (16 * k);
    return s;
}
std::uint32_t packed(std::uint64_t v)
{
    return static_cast<std::uint32_t>((v & 0xFF) | (v >> 8 & 0xFF00) | (v >> 16 & 0xFF0000) |
                                      (v >> 24 & 0xFF000000));
}

// Eight pixels at a time as sixteen 16-bit lanes, each lane two bytes of
// a pixel, so that the loop below runs in vector registers wherever the
// machine has them (on x86-64 in AVX2's where the processor has them, else
// SSE2's two halves).
typedef std::uint16_t lanes16 __attribute__((vector_size(32)));
constexpr int at_once = 8;
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WIDEST_VECTORS
#endif

// Screen pixels from .. to - 1 each with its right neighbour, as the pair's
// index (16 at a time).
void pair_up(const unsigned char* src, unsigned char* pair, int from, int to)
{
    typedef std::uint8_t bytes16 __attribute__((vector_size(16)));
    int p = from;
    for (; p + 16 <= to; p += 16) {
        bytes16 a, b;
        std::memcpy(&a, src + p, sizeof a);
        std::memcpy(&b, src + p + 1, sizeof b);
        bytes16 q = (a & 15) << 4 | (b & 15);
        std::memcpy(pair + p, &q, sizeof q);
    }
    for (; p < to; p++)
        pair[p] = static_cast<unsigned char>((src[p] & 15) << 4 | (src[p + 1] & 15));
}

// The runs of screen pixels p0 .. p1 copied from the table (C pixels each;
// each run's spare pixels are overwritten by the next run or lie outside
// the columns drawn).
template <int C>
void copy_runs(const unsigned char* pair, const int* start, const int* pattern,
               const std::uint32_t* table, std::uint32_t* out, int p0, int p1)
{
    for (int p = p0; p <= p1; p++)
        std::memcpy(out + start[p], table + static_cast<size_t>(pattern[p] + pair[p]) * C,
                    C * sizeof(std::uint32_t));
}

// Two rows blended across mixed, the lower one's share `w` of 256 (1 to
// 255), each byte on its own: the even bytes of a lane in its low half, the
// odd ones in its high half, where 256 * 255 fits either way.
WIDEST_VECTORS void mix_rows(const std::uint32_t* upper, const std::uint32_t* lower, int w,
                             std::uint32_t* out, int n)
{
    const std::uint16_t up_share = static_cast<std::uint16_t>(256 - w);
    const std::uint16_t down_share = static_cast<std::uint16_t>(w);
    int i = 0;
    for (; i + at_once <= n; i += at_once) {
        lanes16 u, l;
        std::memcpy(&u, upper + i, sizeof u);
        std::memcpy(&l, lower + i, sizeof l);
        lanes16 even = (u & 0xFF) * up_share + (l & 0xFF) * down_share;
        lanes16 odd = (u >> 8) * up_share + (l >> 8) * down_share;
        lanes16 v = (even >> 8) | (odd & 0xFF00);
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; i++)
        out[i] = packed(
            (spread_bytes(upper[i]) * up_share + spread_bytes(lower[i]) * down_share) >> 8 & lanes);
}

// A bright row of scan lines made dark: each byte but alpha's a quarter.
WIDEST_VECTORS void darken_row(const std::uint32_t* from, std::uint32_t* out, int n,
                               std::uint32_t alpha)
{
    typedef std::uint32_t pixels8 __attribute__((vector_size(32)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        pixels8 v;
        std::memcpy(&v, from + i, sizeof v);
        v = ((v & ~alpha) >> dark_shift & dark_bits) | alpha;
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; i++)
        out[i] = ((from[i] & ~alpha) >> dark_shift & dark_bits) | alpha;
}

}  // namespace

const char* look_name(look l)
{
    for (const auto& n : look_names)
        if (n.l == l)
            return n.name;
    return "sharp";
}

const char* look_title(look l)
{
    for (const auto& n : look_names)
        if (n.l == l)
            return n.title;
    return "Sharp";
}

const char* scan_lines_note()
{
    return "Scan lines need a larger window: two screen rows to each row of the picture";
}

bool look_named(const std::string& name, look* l)
{
    for (const auto& n : look_names)
        if (name == n.name) {
            *l = n.l;
            return true;
        }
    return false;
}

look next_look(look l)
{
    switch (l) {
    case look::sharp:
        return look::smooth;
    case look::smooth:
        return look::scan_lines;
    default:
        return look::sharp;
    }
}

const unsigned int* shown_palette(bool high_contrast)
{
    return high_contrast ? high_contrast_rgb : palette_rgb;
}

std::uint32_t pixel_target::rgb(unsigned int v) const
{
    return ((v >> 16 & 0xFF) << red_shift) | ((v >> 8 & 0xFF) << green_shift) |
        ((v & 0xFF) << blue_shift) | alpha;
}

void pixel_target::fill(const shell_rect& r, std::uint32_t value) const
{
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    for (int y = y0; y < y1; y++)
        std::fill(pixels + static_cast<long>(y) * pitch + x0,
                  pixels + static_cast<long>(y) * pitch + x1, value);
}

void picture_drawing::reset(const pixel_target& t, const shell_rect& p, look l, bool high_contrast)
{
    target = t;
    place = p;
    mode = l;
    int f = p.w / SCREEN_WIDTH;
    line_every =
        mode == look::scan_lines && f >= 2 && p.w == f * SCREEN_WIDTH && p.h == f * SCREEN_HEIGHT
        ? f
        : 0;
    // Smooth at the screen's own size blends nothing: each pixel is its own.
    blended = mode == look::smooth && !(p.w == SCREEN_WIDTH && p.h == SCREEN_HEIGHT);
    const unsigned int* palette = shown_palette(high_contrast);
    for (int i = 0; i < 16; i++) {
        // Byte k of the pixel in lane k; alpha blends with itself unchanged.
        bright[i] = t.rgb(palette[i]);
        spread[i] = spread_bytes(bright[i]);
    }
    source_x.resize(std::max(0, p.w));
    source_y.resize(std::max(0, p.h));
    for (int i = 0; i < p.w; i++)
        source_x[i] = i * SCREEN_WIDTH / p.w;
    for (int i = 0; i < p.h; i++)
        source_y[i] = i * SCREEN_HEIGHT / p.h;
    if (blended) {
        sample_points(p.w, SCREEN_WIDTH, first_x, weight_x);
        sample_points(p.h, SCREEN_HEIGHT, first_y, weight_y);
        last_x.resize(p.w);
        last_y.resize(p.h);
        for (int i = 0; i < p.w; i++)
            last_x[i] = weight_x[i] ? first_x[i] + 1 : first_x[i];
        plan_runs();
        kin.resize(SCREEN_HEIGHT);
        pairs.resize(SCREEN_WIDTH);
        for (int i = 0; i < p.h; i++)
            last_y[i] = weight_y[i] ? first_y[i] + 1 : first_y[i];
    }
    shown.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
    everything = true;
}

int picture_drawing::update(const unsigned char* fb, int top, int bottom, bool* all,
                            shell_rect* parts, int most)
{
    *all = everything;
    if (!target.pixels)
        return 0;
    int n = 0;
    if (everything) {
        std::memcpy(shown.data(), fb, shown.size());
        target.fill(shell_rect {0, 0, target.width, target.height}, target.rgb(0));
        draw(fb, screen_band {0, SCREEN_HEIGHT - 1, 0, SCREEN_WIDTH});
        parts[n++] = shell_rect {0, 0, target.width, target.height};
        everything = false;
        return n;
    }
    if (top > bottom)
        return 0;
    // Far-apart changes go out apart; past `most` of them, the rest as one.
    screen_band rest {SCREEN_HEIGHT, -1, SCREEN_WIDTH, 0};
    for_each_changed_band(fb, shown.data(), top, bottom, band_gap, [&](const screen_band& b) {
        draw(fb, b);
        if (n < most - 1) {
            parts[n++] = on_buffer(b);
            return;
        }
        rest = screen_band {std::min(rest.first, b.first), std::max(rest.last, b.last),
                            std::min(rest.left, b.left), std::max(rest.right, b.right)};
    });
    if (rest.first <= rest.last)
        parts[n++] = on_buffer(rest);
    return n;
}

// Where screen pixels of a band show on the buffer: every buffer pixel that
// reads one of them (the smooth filter blends each screen pixel into its
// neighbours' places too). Both ends of what a buffer pixel reads grow with
// it, so the pixels form one run each way.
shell_rect picture_drawing::on_buffer(const screen_band& b) const
{
    const std::vector<int>& starts_x = blended ? first_x : source_x;
    const std::vector<int>& ends_x = blended ? last_x : source_x;
    const std::vector<int>& starts_y = blended ? first_y : source_y;
    const std::vector<int>& ends_y = blended ? last_y : source_y;
    auto first_reading = [](const std::vector<int>& ends, int p) {
        return static_cast<int>(std::lower_bound(ends.begin(), ends.end(), p) - ends.begin());
    };
    int dx0 = first_reading(ends_x, b.left), dx1 = first_reading(starts_x, b.right);
    int dy0 = first_reading(ends_y, b.first), dy1 = first_reading(starts_y, b.last + 1);
    return shell_rect {place.x + dx0, place.y + dy0, dx1 - dx0, dy1 - dy0};
}

bool picture_drawing::screen_point(int bx, int by, int* x, int* y) const
{
    int dx = bx - place.x, dy = by - place.y;
    if (dx < 0 || dy < 0 || dx >= place.w || dy >= place.h)
        return false;
    // The same pixel the nearest drawing puts there.
    *x = source_x[dx];
    *y = source_y[dy];
    return true;
}

void picture_drawing::draw(const unsigned char* fb, const screen_band& band)
{
    shell_rect r = on_buffer(band);
    if (r.w <= 0 || r.h <= 0)
        return;
    if (blended)
        draw_smooth(fb, r);
    else if (line_every)
        draw_scan_lines(fb, r);
    else
        draw_nearest(fb, r, band);
}

void picture_drawing::draw_nearest(const unsigned char* fb, const shell_rect& r,
                                   const screen_band& band)
{
    int dx0 = r.x - place.x, dy0 = r.y - place.y, dy1 = dy0 + r.h, n = r.w;
    bool twice = place.w == 2 * SCREEN_WIDTH && place.h == 2 * SCREEN_HEIGHT;
    const std::uint32_t* last = nullptr;
    int last_y = -1;
    for (int dy = dy0; dy < dy1; dy++) {
        std::uint32_t* out =
            target.pixels + static_cast<long>(place.y + dy) * target.pitch + place.x + dx0;
        int sy = source_y[dy];
        if (sy == last_y) {
            // Scaled up: the row above shows the same screen row.
            std::memcpy(out, last, static_cast<size_t>(n) * 4);
            continue;
        }
        const unsigned char* src = fb + sy * SCREEN_WIDTH;
        if (twice) {
            // Twice the size (a 1080p screen): each screen pixel twice over.
            for (int x = band.left; x < band.right; x++, out += 2)
                out[0] = out[1] = bright[src[x] & 15];
            out -= n;
        } else {
            const int* from = &source_x[dx0];
            for (int i = 0; i < n; i++)
                out[i] = bright[src[from[i]] & 15];
        }
        last = out;
        last_y = sy;
    }
}

// Where the scale repeats within a few screen pixels (four at 2.25 times),
// the columns that start on each screen pixel (a run) follow a few patterns
// of shares: a table holds each pattern's run blended for every pair of
// colours, so that a row across is a copy a screen pixel.
void picture_drawing::plan_runs()
{
    run_start.resize(SCREEN_WIDTH + 1);
    int widest = 0;
    for (int x = 0; x <= SCREEN_WIDTH; x++) {
        run_start[x] =
            static_cast<int>(std::lower_bound(first_x.begin(), first_x.end(), x) - first_x.begin());
        if (x > 0)
            widest = std::max(widest, run_start[x] - run_start[x - 1]);
    }
    run_width = widest <= 2 ? 2 : widest <= 4 ? 4 : widest <= 8 ? 8 : 0;
    std::vector<std::vector<int>> patterns;
    run_pattern.resize(SCREEN_WIDTH);
    for (int x = 0; x < SCREEN_WIDTH && run_width; x++) {
        std::vector<int> shares(weight_x.begin() + run_start[x],
                                weight_x.begin() + run_start[x + 1]);
        auto at = std::find(patterns.begin(), patterns.end(), shares);
        run_pattern[x] = static_cast<int>(at - patterns.begin()) * 256;
        if (at == patterns.end())
            patterns.push_back(shares);
        if (patterns.size() * run_width > most_run_words)
            run_width = 0;
    }
    if (!run_width)
        patterns.clear();
    run_blend.assign(patterns.size() * 256 * static_cast<size_t>(run_width), 0);
    for (size_t k = 0; k < patterns.size(); k++)
        for (int a = 0; a < 16; a++)
            for (int b = 0; b < 16; b++)
                for (size_t c = 0; c < patterns[k].size(); c++) {
                    std::uint64_t w = static_cast<std::uint64_t>(patterns[k][c]);
                    run_blend[((k * 256) + a * 16 + b) * run_width + c] =
                        packed((spread[a] * (256 - w) + spread[b] * w) >> 8 & lanes);
                }
    // A run's copy is run_width words whatever its length: room past the end.
    rows[0].resize(first_x.size() + 8);
    rows[1].resize(first_x.size() + 8);
}

// Screen row y blended across the picture's columns dx0 .. dx0 + n - 1, as
// the buffer's pixels; kept in one of two slots while the rows below still
// need it, and shared by rows alike.
const std::uint32_t* picture_drawing::across(const unsigned char* fb, int y, int dx0, int n)
{
    for (int k = 0; k < 2; k++)
        if (row_of[k] >= 0 && kin[row_of[k]] == kin[y]) {
            fresher = k;
            return rows[k].data();
        }
    int slot = 1 - fresher;
    std::uint32_t* out = rows[slot].data();
    // Each screen pixel and the next as one byte, then each column their
    // blend at its share: from a table, or worked out.
    const unsigned char* src = fb + y * SCREEN_WIDTH;
    unsigned char* pair = pairs.data();
    int p0 = first_x[dx0], p1 = first_x[dx0 + n - 1];
    pair_up(src, pair, p0, std::min(p1 + 1, SCREEN_WIDTH - 1));
    if (p1 == SCREEN_WIDTH - 1)
        pair[p1] = static_cast<unsigned char>((src[p1] & 15) * 17);
    switch (run_width) {
    case 2:
        copy_runs<2>(pair, run_start.data(), run_pattern.data(), run_blend.data(), out, p0, p1);
        break;
    case 4:
        copy_runs<4>(pair, run_start.data(), run_pattern.data(), run_blend.data(), out, p0, p1);
        break;
    case 8:
        copy_runs<8>(pair, run_start.data(), run_pattern.data(), run_blend.data(), out, p0, p1);
        break;
    default:
        for (int i = dx0; i < dx0 + n; i++) {
            unsigned int q = pair[first_x[i]];
            std::uint64_t w = static_cast<std::uint64_t>(weight_x[i]);
            out[i] = packed((spread[q >> 4] * (256 - w) + spread[q & 15] * w) >> 8 & lanes);
        }
    }
    row_of[slot] = y;
    fresher = slot;
    return out;
}

void picture_drawing::draw_smooth(const unsigned char* fb, const shell_rect& r)
{
    int dx0 = r.x - place.x, dy0 = r.y - place.y, n = r.w;
    row_of[0] = row_of[1] = -1;  // this call's columns, not the last one's
    // Each screen row read, by the first of the rows above it alike in the
    // columns read: rows of one kin blend alike.
    int left = first_x[dx0], span = last_x[dx0 + n - 1] + 1 - left;
    int top = first_y[dy0], bottom = last_y[dy0 + r.h - 1];
    kin[top] = top;
    for (int y = top + 1; y <= bottom; y++)
        kin[y] = std::memcmp(fb + y * SCREEN_WIDTH + left, fb + (y - 1) * SCREEN_WIDTH + left,
                             static_cast<size_t>(span)) == 0
            ? kin[y - 1]
            : y;
    // The row above where it shows one screen row unmixed (flat), to copy.
    const std::uint32_t* flat_above = nullptr;
    int flat_y = -1;
    for (int dy = dy0; dy < dy0 + r.h; dy++) {
        int y = first_y[dy], y1 = last_y[dy];
        std::uint32_t* out =
            target.pixels + static_cast<long>(place.y + dy) * target.pitch + place.x + dx0;
        // Mixing a row with its like gives it back exactly.
        bool flat = kin[y] == kin[y1];
        if (flat && flat_above && kin[flat_y] == kin[y]) {
            std::memcpy(out, flat_above, static_cast<size_t>(n) * 4);
        } else if (flat) {
            std::memcpy(out, across(fb, y, dx0, n) + dx0, static_cast<size_t>(n) * 4);
        } else {
            const std::uint32_t* upper = across(fb, y, dx0, n);
            const std::uint32_t* lower = across(fb, y1, dx0, n);
            mix_rows(upper + dx0, lower + dx0, weight_y[dy], out, n);
            flat_above = nullptr;
            continue;
        }
        flat_above = out;
        flat_y = y;
    }
}

void picture_drawing::draw_scan_lines(const unsigned char* fb, const shell_rect& r)
{
    int f = line_every;
    int dx0 = r.x - place.x, dy0 = r.y - place.y, n = r.w;
    // The rectangle starts and ends on whole screen pixels.
    int x0 = dx0 / f, x1 = (dx0 + n) / f;
    // The last bright and dark rows drawn, and the screen rows they show:
    // a row of the same screen pixels is a copy.
    const std::uint32_t* last[2] = {nullptr, nullptr};
    int last_y[2] = {-1, -1};
    for (int dy = dy0; dy < dy0 + r.h; dy++) {
        std::uint32_t* out =
            target.pixels + static_cast<long>(place.y + dy) * target.pitch + place.x + dx0;
        int sy = dy / f;
        int is_dark = dy % f == f - 1;
        const unsigned char* src = fb + sy * SCREEN_WIDTH;
        int ly = last_y[is_dark];
        if (ly == sy ||
            (ly >= 0 &&
             std::memcmp(src + x0, fb + ly * SCREEN_WIDTH + x0, static_cast<size_t>(x1 - x0)) ==
                 0)) {
            std::memcpy(out, last[is_dark], static_cast<size_t>(n) * 4);
            last[is_dark] = out;
            continue;
        }
        if (is_dark) {
            // The bright row just above shows the same screen row.
            darken_row(out - target.pitch, out, n, target.alpha);
            last[1] = out;
            last_y[1] = sy;
            continue;
        }
        std::uint32_t* o = out;
        int x = x0;
        if (f == 2) {
            // Twice the size (a 1080p screen): each pixel twice over, unrolled.
            for (; x < x1; x++, o += 2)
                o[0] = o[1] = bright[src[x] & 15];
        }
        for (; x < x1; x++, o += f) {
            std::uint32_t v = bright[src[x] & 15];
            for (int k = 0; k < f; k++)
                o[k] = v;
        }
        last[is_dark] = out;
        last_y[is_dark] = sy;
    }
}
