// Every pixel of each look: whole drawings against checksums taken from
// drawings checked by eye, smooth against a plain per-pixel model of its
// blend, and updates of changed bands against a drawing of the whole picture.
#include "platform/graphics.h"
#include "shell/look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small generator of our own, so the pictures never depend on the game's.
struct noise {
    std::uint32_t state;
    explicit noise(std::uint32_t seed) : state(seed) {}
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// A busy picture: runs of one colour from one pixel to forty long, as the
// game's text, cards and boxes make, every colour among them.
std::vector<unsigned char> busy_picture(std::uint32_t seed)
{
    noise r(seed);
    std::vector<unsigned char> fb(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (size_t i = 0; i < fb.size();) {
        unsigned char c = static_cast<unsigned char>(r.below(16));
        for (int run = 1 + r.below(40); run > 0 && i < fb.size(); run--)
            fb[i++] = c;
    }
    return fb;
}

// A buffer wider than the pixels drawn in each row (pitch), filled with a
// colour no look draws, in one of two channel orders.
struct buffer {
    std::vector<std::uint32_t> pixels;
    pixel_target t;
    buffer(int w, int h, bool other_order) : pixels(static_cast<size_t>(w + 3) * h, 0xDEADBEEF)
    {
        t.pixels = pixels.data();
        t.width = w, t.height = h, t.pitch = w + 3;
        if (other_order)
            t.red_shift = 0, t.blue_shift = 16, t.alpha = 0xFF000000u;
    }
    std::uint64_t checksum() const
    {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a over every byte
        for (std::uint32_t p : pixels)
            for (int k = 0; k < 4; k++)
                h = (h ^ (p >> (8 * k) & 0xFF)) * 1099511628211ull;
        return h;
    }
};

void draw_whole(buffer& b, const shell_rect& picture, look l, bool high_contrast,
                const std::vector<unsigned char>& fb)
{
    picture_drawing d;
    d.reset(b.t, picture, l, high_contrast);
    bool all = false;
    shell_rect parts[8];
    d.update(fb.data(), 0, SCREEN_HEIGHT - 1, &all, parts, 8);
}

struct whole_case {
    look l;
    int buffer_w, buffer_h;
    shell_rect picture;
    bool high_contrast, other_order;
    std::uint64_t sum;
};

// Taken from the looks as drawn before their drawing was made faster
// (smooth's looked at as a PNG, and it agrees with the model below): a
// change that moves any pixel of any look, size, palette or byte order fails.
// clang-format off
const whole_case whole_cases[] = {
    {look::smooth, 640, 480, {0, 0, 640, 480}, false, false, 0xc9ea3076c24cf6d1ull},
    {look::smooth, 900, 700, {2, 14, 896, 672}, false, false, 0xdd5b14d43c3ec693ull},
    {look::smooth, 900, 700, {2, 14, 896, 672}, true, true, 0x5057bd2049177f9eull},
    {look::smooth, 1280, 960, {0, 0, 1280, 960}, false, true, 0x2724d1ade7f6e4deull},
    {look::smooth, 1920, 1080, {240, 0, 1440, 1080}, false, false, 0xa97730f314f352cbull},
    {look::smooth, 1920, 1080, {240, 0, 1440, 1080}, true, false, 0x9e73bf3d8be6bcf2ull},
    {look::smooth, 1001, 800, {0, 25, 1001, 750}, false, false, 0xdc2678c060349720ull},
    {look::smooth, 1366, 1024, {0, 0, 1365, 1024}, false, true, 0xd58a090f18efbee6ull},
    {look::smooth, 333, 250, {0, 0, 333, 249}, false, false, 0x765ce4975343cbd5ull},
    {look::smooth, 2560, 1920, {0, 0, 2560, 1920}, false, false, 0x2ecc117d9bc78b53ull},
    {look::sharp, 640, 480, {0, 0, 640, 480}, false, false, 0xc9ea3076c24cf6d1ull},
    {look::sharp, 1920, 1080, {320, 60, 1280, 960}, false, false, 0xe196f7d0e57a7295ull},
    {look::sharp, 1920, 1080, {320, 60, 1280, 960}, true, true, 0x9bbf9b6fdfc5c57dull},
    {look::sharp, 1001, 800, {0, 25, 1001, 750}, false, false, 0x2b2a48df1adea613ull},
    {look::sharp, 1920, 1440, {0, 0, 1920, 1440}, false, false, 0x1324742f8249b431ull},
    {look::scan_lines, 1920, 1080, {320, 60, 1280, 960}, false, false, 0x0605cd5d0ee5ea95ull},
    {look::scan_lines, 1920, 1080, {320, 60, 1280, 960}, true, true, 0xf4f6bb57314eba35ull},
    {look::scan_lines, 1920, 1440, {0, 0, 1920, 1440}, false, false, 0xf5e2c761d1a542b1ull},
    {look::scan_lines, 896, 672, {0, 0, 896, 672}, false, false, 0x96a628888b2af995ull},
};
// clang-format on

TEST(LookPixels, WholeDrawingsKeepEveryPixel)
{
    const std::vector<unsigned char> fb = busy_picture(7);
    for (const whole_case& c : whole_cases) {
        buffer b(c.buffer_w, c.buffer_h, c.other_order);
        draw_whole(b, c.picture, c.l, c.high_contrast, fb);
        EXPECT_EQ(b.checksum(), c.sum)
            << look_name(c.l) << " " << c.picture.w << "x" << c.picture.h
            << (c.high_contrast ? " high contrast" : "") << (c.other_order ? " other order" : "")
            << ": 0x" << std::hex << b.checksum();
    }
}

// Smooth as the plain bilinear blend: each buffer pixel's centre mapped onto
// the screen in 256ths of a pixel (held at the edges), each channel blended
// across two screen pixels and then down two rows, each step rounded down.
struct model_point {
    int first, second, share;
};
model_point sample(int i, int size, int screen)
{
    long long num = (static_cast<long long>(2 * i + 1) * screen - size) * 256;
    long long at = num <= 0 ? 0 : num / (2LL * size);
    model_point p {static_cast<int>(at / 256), 0, static_cast<int>(at % 256)};
    if (p.first >= screen - 1)
        p.first = screen - 1, p.share = 0;
    p.second = p.first + 1 < screen ? p.first + 1 : screen - 1;
    return p;
}
unsigned int model_smooth(const std::vector<unsigned char>& fb, const unsigned int* palette,
                          const shell_rect& picture, int bx, int by)
{
    model_point x = sample(bx, picture.w, SCREEN_WIDTH), y = sample(by, picture.h, SCREEN_HEIGHT);
    unsigned int out = 0;
    for (int shift : {16, 8, 0}) {
        auto at = [&](int sx, int sy) {
            return palette[fb[sy * SCREEN_WIDTH + sx]] >> shift & 255;
        };
        unsigned int upper =
            (at(x.first, y.first) * (256 - x.share) + at(x.second, y.first) * x.share) / 256;
        unsigned int lower =
            (at(x.first, y.second) * (256 - x.share) + at(x.second, y.second) * x.share) / 256;
        out |= (upper * (256 - y.share) + lower * y.share) / 256 << shift;
    }
    return out;
}

TEST(LookPixels, SmoothIsTheBilinearBlend)
{
    const std::vector<unsigned char> fb = busy_picture(11);
    // 1.4, 2.25, 0.52, 1.56 and 4.5 times (full screen on a 4K display).
    for (shell_rect picture :
         {shell_rect {3, 5, 896, 672}, shell_rect {240, 0, 1440, 1080}, shell_rect {0, 0, 333, 249},
          shell_rect {0, 0, 1001, 750}, shell_rect {0, 0, 2880, 2160}}) {
        for (bool high_contrast : {false, true}) {
            buffer b(picture.x + picture.w + 1, picture.y + picture.h + 2, false);
            draw_whole(b, picture, look::smooth, high_contrast, fb);
            const unsigned int* palette = shown_palette(high_contrast);
            int wrong = 0;
            for (int by = 0; by < picture.h && wrong < 3; by++)
                for (int bx = 0; bx < picture.w && wrong < 3; bx++) {
                    unsigned int want = model_smooth(fb, palette, picture, bx, by);
                    unsigned int got =
                        b.pixels[static_cast<size_t>(picture.y + by) * b.t.pitch + picture.x + bx];
                    if (got != want) {
                        ADD_FAILURE() << picture.w << "x" << picture.h << " at " << bx << "," << by
                                      << ": " << std::hex << got << " for " << want;
                        wrong++;
                    }
                }
        }
    }
}

// Edits of the picture drawn as the game makes them (a run of rows touched,
// some of them at the picture's edges, some changing nothing), each brought
// up to date by update(): the buffer must equal a whole drawing of the same
// picture, and every buffer pixel that changed must lie in a part handed out
// for showing, or the window would never show it.
TEST(LookPixels, ChangedBandsMatchTheWholeDrawing)
{
    struct band_case {
        look l;
        shell_rect picture;
    };
    const band_case cases[] = {
        {look::smooth, {2, 14, 896, 672}},      {look::smooth, {240, 0, 1440, 1080}},
        {look::smooth, {0, 0, 1280, 960}},      {look::smooth, {0, 0, 640, 480}},
        {look::smooth, {0, 0, 333, 249}},       {look::sharp, {0, 0, 1280, 960}},
        {look::sharp, {0, 25, 1001, 750}},      {look::scan_lines, {0, 0, 1280, 960}},
        {look::scan_lines, {0, 0, 1920, 1440}},
    };
    for (const band_case& c : cases) {
        SCOPED_TRACE(std::string(look_name(c.l)) + " " + std::to_string(c.picture.w));
        noise r(static_cast<std::uint32_t>(c.picture.w));
        std::vector<unsigned char> fb = busy_picture(3);
        buffer b(c.picture.x + c.picture.w, c.picture.y + c.picture.h, false);
        picture_drawing d;
        d.reset(b.t, c.picture, c.l, false);
        bool all = false;
        shell_rect parts[4];
        d.update(fb.data(), 0, SCREEN_HEIGHT - 1, &all, parts, 4);
        for (int step = 0; step < 14; step++) {
            int x0 = r.below(SCREEN_WIDTH), y0 = r.below(SCREEN_HEIGHT);
            int w = 1 + r.below(step % 3 ? 60 : 2), h = 1 + r.below(step % 4 ? 30 : 2);
            if (step % 5 == 1)
                x0 = step % 2 ? 0 : SCREEN_WIDTH - w;
            if (step % 7 == 2)
                y0 = step % 2 ? 0 : SCREEN_HEIGHT - h;
            int x1 = std::min(SCREEN_WIDTH, x0 + w), y1 = std::min(SCREEN_HEIGHT, y0 + h);
            unsigned char colour = static_cast<unsigned char>(r.below(16));
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    fb[y * SCREEN_WIDTH + x] = step == 6 ? fb[y * SCREEN_WIDTH + x]
                        : step % 2                       ? colour
                                                         : static_cast<unsigned char>(r.below(16));
            // Now and then the game says more rows were touched than were.
            int top = step % 3 == 0 ? std::max(0, y0 - 40) : y0;
            std::vector<std::uint32_t> before = b.pixels;
            int n = d.update(fb.data(), top, y1 - 1, &all, parts, 4);
            EXPECT_FALSE(all);
            buffer whole(b.t.width, b.t.height, false);
            draw_whole(whole, c.picture, c.l, false, fb);
            ASSERT_EQ(b.pixels, whole.pixels) << "after edit " << step;
            for (int y = 0; y < b.t.height; y++)
                for (int x = 0; x < b.t.width; x++) {
                    size_t i = static_cast<size_t>(y) * b.t.pitch + x;
                    if (before[i] == b.pixels[i])
                        continue;
                    bool shown = false;
                    for (int k = 0; k < n; k++)
                        shown = shown || rect_contains(parts[k], x, y);
                    ASSERT_TRUE(shown)
                        << "pixel " << x << "," << y << " changed unshown, edit " << step;
                }
        }
    }
}

}  // namespace
