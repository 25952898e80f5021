// The platform layer: drawing primitives, keys, clock, generator, conversions, files.
#include "harness.h"
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include "hang_guard.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs fn under the headless backend with the given key script.
game_run run(const std::string& keys, std::function<void()> fn)
{
    return run_function(keys, std::move(fn), 1);
}

// Both corners count, so 0, 0, 63, 63 covers 64 * 64 pixels, and the defaults cover the whole 640
// by 480 screen. Comparing a whole-screen count with the expected area also shows that nothing was
// lit elsewhere.
int count_colour(int colour, int x0 = 0, int y0 = 0, int x1 = 639, int y1 = 479)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += getpixel(x, y) == colour;
    return n;
}

TEST(Graphics, ModeAndLimits)
{
    run("", [] {
        int d = DETECT, m = 0;
        // The mode and driver go in by address, with DETECT asking for automatic choice. The
        // limits checked next are the highest coordinates, one less than the 640 by 480 size.
        initgraph(&d, &m, "");
        EXPECT_EQ(getmaxx(), 639);
        EXPECT_EQ(getmaxy(), 479);
        EXPECT_EQ(getmaxcolor(), 15);
    });
}

TEST(Graphics, BarIncludesBothCornersAndClips)
{
    run("", [] {
        setfillstyle(SOLID_FILL, WHITE);
        bar(10, 20, 95, 180);
        EXPECT_EQ(getpixel(10, 20), WHITE);
        EXPECT_EQ(getpixel(95, 180), WHITE);
        EXPECT_EQ(getpixel(9, 20), BLACK);
        EXPECT_EQ(getpixel(96, 180), BLACK);
        EXPECT_EQ(getpixel(95, 181), BLACK);
        // The width is 95 - 10 + 1 = 86 and the height 180 - 20 + 1 = 161. The total catches stray
        // pixels that the three neighbour probes above would miss.
        EXPECT_EQ(count_colour(WHITE), 86 * 161);
        // Without this the first bar would still be lit and the next count would prove less. The
        // fill style is not set again, so the test also relies on it outlasting the clear.
        cleardevice();
        bar(-5, -5, 2000, 2000);  // off-screen parts are clipped, not wrapped
        EXPECT_EQ(count_colour(WHITE), 640 * 480);
    });
}

TEST(Graphics, LineIncludesBothEndPoints)
{
    run("", [] {
        setcolor(YELLOW);
        line(10, 10, 70, 10);
        EXPECT_EQ(count_colour(YELLOW), 61);
        cleardevice();
        line(70, 30, 50, 20);  // a barb of the menu arrow, drawn backwards
        EXPECT_EQ(getpixel(70, 30), YELLOW);
        EXPECT_EQ(getpixel(50, 20), YELLOW);
        // The line spans 21 columns, 50 to 70, but just 11 rows, so it takes one pixel in each
        // column. A second pixel at any step would raise the count.
        EXPECT_EQ(count_colour(YELLOW), 21);
        cleardevice();
        line(5, 5, 5, 5);
        EXPECT_EQ(count_colour(YELLOW), 1);
    });
}

TEST(Graphics, RadiusTwoDiscIsARoundDot)
{
    run("", [] {
        // The outline takes the drawing colour and the inside the fill style. Setting both to red
        // lets one count cover the whole disc.
        setcolor(RED);
        setfillstyle(SOLID_FILL, RED);
        fillellipse(100, 100, 2, 2);
        // 5x5 without its four corners.
        EXPECT_EQ(count_colour(RED), 21);
        for (int d : {-2, 2}) {
            EXPECT_EQ(getpixel(100 + d, 100 + d), BLACK);
            EXPECT_EQ(getpixel(100 + d, 100), RED);
            EXPECT_EQ(getpixel(100, 100 + d), RED);
        }
        // Offset (1, 2) is on the edge row right beside a missing corner, so the rounding takes
        // exactly one pixel there.
        EXPECT_EQ(getpixel(101, 102), RED);
    });
}

// Far-off end points, out to the int limits: each primitive clips and returns.
// A line's pixels are checked against the true line worked out in long double:
// none more than a pixel away, none outside its span, and a pixel in every
// column (or row) of the screen that the true line crosses well inside it.
TEST(Graphics, FarOffLinesClipAndFollowTheTrueLine)
{
    // The sum lo + hi is -1, which is why the end points lo + 400 and hi give the line x + y =
    // 399. That line is on screen for x from 0 to 399, hence 400 pixels. The 45 degree line stops
    // at 480 because the rows run out before the columns.
    const int lo = INT_MIN, hi = INT_MAX;
    struct {
        int x1, y1, x2, y2;
        int lit;  // the exact count where it is plain, else -1
    } cases[] = {
        {lo, 100, hi, 100, 640},            // a whole row
        {hi, 100, lo, 100, 640},            // drawn the other way
        {100, lo, 100, hi, 480},            // a whole column
        {lo, lo, hi, hi, 480},              // through (0, 0) at 45 degrees
        {lo + 400, hi, hi, lo + 400, 400},  // x + y = 399
        {320, 240, hi, hi / 3, -1},
        {320, 240, lo, hi, -1},
        {0, 0, hi, 1, 640},  // a rise of one pixel over the whole int range
        {5, 7, 9, hi, -1},
        {lo, lo, lo, hi, 0},  // all off screen
        {lo, -5, hi, -5, 0},
        {5000, 5000, hi, hi, 0},
        {-5, -5, 10, 10, 11},  // a short line half off screen, as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        run("", [&] {
            setcolor(YELLOW);
            // From INT_MIN to INT_MAX is 4294967295 steps, so a routine that walked the line pixel
            // by pixel from its end point would take far too long. The drawing call alone goes
            // through must_return.
            must_return("line", [&] { line(c.x1, c.y1, c.x2, c.y2); });
            if (c.lit >= 0) {
                EXPECT_EQ(count_colour(YELLOW), c.lit);
            }
            // The cast has to come before the subtraction: hi - lo does not fit in an int, and
            // signed overflow is undefined.
            long double dx = (long double)c.x2 - c.x1, dy = (long double)c.y2 - c.y1;
            // A tie counts as x-major. The larger difference becomes the divisor in ideal, so it
            // is zero only if both end points coincide; no case in the table does that, and a new
            // one must not either.
            bool x_major = fabsl(dx) >= fabsl(dy);
            // The true line's other coordinate at a given major coordinate.
            auto ideal = [&](long double m) {
                // For the line from (320, 240) to (hi, hi / 3) the slope is about one third, so
                // column 620 should be lit near row 240 + 300 / 3 = 340.
                return x_major ? c.y1 + (m - c.x1) * dy / dx : c.x1 + (m - c.y1) * dx / dy;
            };
            long double m_lo = x_major ? std::min(c.x1, c.x2) : std::min(c.y1, c.y2);
            long double m_hi = x_major ? std::max(c.x1, c.x2) : std::max(c.y1, c.y2);
            // Faults are tallied over the whole screen and checked once at the end, so a bad line
            // gives up to three failures rather than one for each pixel.
            int far = 0, outside = 0, missing = 0;
            int majors = x_major ? 640 : 480, minors = x_major ? 480 : 640;
            for (int m = 0; m < majors; m++) {
                bool found = false;
                for (int n = 0; n < minors; n++) {
                    // The loops run over major and minor coordinates; the two conditionals turn
                    // them back into x and y, so one scan serves both flat and steep lines.
                    if (getpixel(x_major ? m : n, x_major ? n : m) != YELLOW)
                        continue;
                    found = true;
                    outside += m < m_lo || m > m_hi;
                    far += fabsl(n - ideal(m)) > 1.0L;
                }
                long double want = ideal(m);
                // A true position within a pixel of the screen edge may round to a pixel off
                // screen, so an empty column is accepted there. For the line from (-5, -5) to (10,
                // 10), column 0 has its ideal at row 0 and is not required, while columns 1 to 10
                // are.
                if (!found && m >= m_lo && m <= m_hi && want >= 1 && want <= minors - 2)
                    missing++;
            }
            EXPECT_EQ(far, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(missing, 0);
        });
    }
}

TEST(Graphics, FarOffBarsAndDiscsClip)
{
    const int lo = INT_MIN, hi = INT_MAX;
    struct {
        bool disc;
        int a, b, c, d;  // bar: two corners; disc: centre and radii
        // Bars have no outline, so their white count is 0 in each row. The bar from (630, 470)
        // keeps columns 630 to 639 and rows 470 to 479, which makes 100 red pixels; the one ending
        // at x = -1 keeps none.
        int white, red;  // pixels of the outline (white) and of the fill (red)
    } cases[] = {
        {false, lo, lo, hi, hi, 0, 640 * 480},
        {false, hi, hi, lo, lo, 0, 640 * 480},
        {false, 630, 470, hi, hi, 0, 100},
        {false, lo, 10, -1, 20, 0, 0},
        {true, 320, 240, hi, hi, 0, 640 * 480},  // the screen deep inside the disc
        {true, 320, 240, lo, lo, 0, 640 * 480},  // a radius of INT_MIN is one of 2^31
        {true, 0, 0, hi, hi, 0, 640 * 480},
        {true, 320, 240, hi, 0, 640, 0},  // flat: one row, all outline
        {true, hi, hi, hi, hi, 0, 0},     // the screen in a corner of its box, outside it
        {true, lo, lo, 5, 5, 0, 0},
        {true, hi, 240, 3, hi, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.disc ? "disc " : "bar ") << c.a << "," << c.b << ","
                                        << c.c << "," << c.d);
        run("", [&] {
            setcolor(WHITE);
            setfillstyle(SOLID_FILL, RED);
            must_return("bar or disc", [&] {
                // The last two numbers are a corner for a bar but radii for a disc, so the flag
                // decides how the row is read.
                if (c.disc)
                    fillellipse(c.a, c.b, c.c, c.d);
                else
                    bar(c.a, c.b, c.c, c.d);
            });
            EXPECT_EQ(count_colour(WHITE), c.white);
            EXPECT_EQ(count_colour(RED), c.red);
        });
    }
}

TEST(Graphics, SlashHatchRepeatsEveryEightPixelsDiagonally)
{
    run("", [] {
        setfillstyle(SLASH_FILL, RED);
        bar(0, 0, 63, 63);
        int lit = count_colour(RED, 0, 0, 63, 63);
        // The two counts add up to the full square only if no third colour appears in it.
        EXPECT_EQ(lit + count_colour(BLACK, 0, 0, 63, 63), 64 * 64);
        EXPECT_GT(lit, 64 * 64 / 4);  // thick, not a hairline
        EXPECT_LT(lit, 64 * 64 / 2);
        // Stopping at 56 keeps x + 8 and y + 8 at 63 or less, inside the bar. Beyond it the
        // comparison would meet unpainted background.
        for (int y = 0; y < 56; y++)
            for (int x = 0; x < 56; x++) {
                EXPECT_EQ(getpixel(x, y), getpixel(x + 8, y));
                EXPECT_EQ(getpixel(x, y), getpixel(x, y + 8));
                // Equal colours at (x + 1, y) and (x, y + 1) mean the colour depends on x + y
                // alone, so a stripe moves left as it goes down.
                EXPECT_EQ(getpixel(x + 1, y), getpixel(x, y + 1));  // "/" direction
            }
    });
}

TEST(Graphics, PatternBarsOfAnyWidthKeepTheHatchOfTheScreen)
{
    run("", [] {
        // Three lit pixels of every eight along a row, one further left each row
        // down, fixed to the screen rather than to the bar.
        struct {
            // The bars are one pixel wide, narrower than a pattern cell, many cells wide, and cut
            // off at the lower right and upper left of the screen.
            int left, top, right, bottom;
        } bars[] = {
            {3, 5, 3, 9}, {1, 1, 6, 2}, {5, 20, 70, 41}, {633, 470, 700, 500}, {-4, -4, 12, 3},
        };
        for (const auto& b : bars) {
            cleardevice();
            setfillstyle(SLASH_FILL, LIGHTRED);
            bar(b.left, b.top, b.right, b.bottom);
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 640; x++) {
                    bool inside = x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
                    // In the bar from (3, 5) to (3, 9), row 5 has x + y = 8, which leaves 0 and is
                    // lit, as are rows 6 and 7. Row 8 has 11, which leaves 3, so it stays black,
                    // and so does row 9.
                    int want = inside && ((x + y) & 7) < 3 ? LIGHTRED : BLACK;
                    // ASSERT_EQ leaves the lambda at the first wrong pixel. A broken hatch
                    // therefore reports one position instead of thousands, and the bars after it
                    // are not tried.
                    ASSERT_EQ(getpixel(x, y), want) << x << "," << y << " in bar " << b.left;
                }
        }
    });
}

TEST(Graphics, TextClippedAtEachEdgeKeepsThePixelsOnScreen)
{
    run("", [] {
        struct {
            int font, size, x, y;
        } cases[] = {
            {SANS_SERIF_FONT, 5, -37, 200}, {SANS_SERIF_FONT, 10, 560, -40},
            {EUROPEAN_FONT, 4, 300, 455},   {DEFAULT_FONT, 3, 600, 470},
            {EUROPEAN_FONT, 1, -3, -2},
        };
        for (const auto& c : cases) {
            cleardevice();
            setcolor(YELLOW);
            settextstyle(c.font, HORIZ_DIR, c.size);
            const char* text = "You're broke! Wg";
            outtextxy(c.x, c.y, text);
            // The model: every pixel the font plots, where it falls on screen.
            static std::vector<unsigned char> want;
            // The vector is static so that the callback below can reach it without a capture. It
            // keeps its contents between cases, so it must be blackened again for each one.
            want.assign(640 * 480, BLACK);
            font_draw(
                c.font, c.size, c.x, c.y, text,
                [](int x, int y, void*) {
                    // The bounds test must come before the index is formed. A pixel at x = -37, y
                    // = 200 would otherwise give 200 * 640 - 37 and land in row 199.
                    if (x >= 0 && x < 640 && y >= 0 && y < 480)
                        want[y * 640 + x] = YELLOW;
                },
                nullptr);
            int differ = 0;
            for (int i = 0; i < 640 * 480; i++)
                differ += framebuffer()[i] != want[i];
            EXPECT_EQ(differ, 0) << c.font << " " << c.size << " at " << c.x << "," << c.y;
        }
    });
}

TEST(Graphics, TextIsPlacedByItsTopLeftCornerInTheDrawingColour)
{
    run("", [] {
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
        // The string has 12 characters, and each default font cell is 8 pixels times the size of
        // 3, so 24 wide and 24 high.
        EXPECT_EQ(textwidth("Your bet: $0"), 12 * 24);
        EXPECT_EQ(textheight("Your bet: $0"), 24);
        setcolor(WHITE);
        outtextxy(50, 150, "MW");
        int w = textwidth("MW"), h = textheight("MW");
        // The -1 is needed because count_colour includes its far corner. When the total below
        // equals this count, no ink fell outside the measured box.
        int inside = count_colour(WHITE, 50, 150, 50 + w - 1, 150 + h - 1);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(count_colour(WHITE), inside);
        for (int font : {SANS_SERIF_FONT, EUROPEAN_FONT}) {
            cleardevice();
            settextstyle(font, HORIZ_DIR, 3);
            outtextxy(100, 100, "Hand");
            EXPECT_GT(count_colour(WHITE), 0);
            // The limit is 97 rather than 99, so a stroke may stray up to two pixels left of the
            // given x. The next check allows the same above the given y.
            EXPECT_EQ(count_colour(WHITE, 0, 0, 97, 479), 0) << "font " << font;
            EXPECT_EQ(count_colour(WHITE, 0, 0, 639, 97), 0) << "font " << font;
        }
    });
}

TEST(Keys, QueueKeepsArrivalOrderAndTwoCodeKeys)
{
    std::vector<int> got;
    run("Sa<enter><esc><bksp><tab><space><up><down><del><f1><f10><code:200>", [&] {
        // Seven plain keys give one code each and the five from <up> to <f10> give two, which
        // makes 17 reads. Code 83 appears twice: alone it is S, after a 0 it is <del>.
        for (int i = 0; i < 17; i++)
            got.push_back(getch());
    });
    std::vector<int> want = {83, 97, 13, 27, 8, 9, 32, 0, 72, 0, 80, 0, 83, 0, 59, 0, 68};
    EXPECT_EQ(got, want);
}

TEST(Keys, KbhitNeverConsumes)
{
    run("x", [] {
        EXPECT_EQ(kbhit(), 1);
        EXPECT_EQ(kbhit(), 1);
        EXPECT_EQ(getch(), 'x');
        EXPECT_EQ(kbhit(), 0);
    });
}

TEST(Keys, WaitHoldsKeysBackOnTheVirtualClock)
{
    long seen_at = -1;
    run("a <wait:500> b", [&] {
        getch();
        long start = clock_ms();
        // The empty body works because polling itself moves the virtual clock; if it did not, the
        // key would never fall due and the loop would not end.
        while (!kbhit()) {
        }
        seen_at = clock_ms() - start;
        EXPECT_EQ(getch(), 'b');
    });
    // The clock moves in whole ticks and the wait need not start or end on one, so the test
    // accepts 60 ms either side of 500.
    EXPECT_GE(seen_at, 440);
    EXPECT_LE(seen_at, 560);
}

TEST(Keys, AWaitOfOneHourIsTheLongestAllowed)
{
    long read_at = -1;
    run("a <wait:3600000> b", [&] {
        getch();
        getch();  // blocks: the virtual clock jumps the hour
        read_at = clock_ms();
    });
    // The integer division drops the part tick, so the expected time is the last whole tick at or
    // before the hour.
    EXPECT_EQ(read_at, 3600000 / CLOCK_TICK_MS * CLOCK_TICK_MS);
}

TEST(Clock, AdvancesInWholeTicks)
{
    run("", [] {
        long last = clock_ms();
        std::vector<long> steps;
        // Reading the clock is what moves it here. Repeated readings are skipped and just the
        // changes are kept, so a jump of two ticks would show up as a wrong step.
        while (steps.size() < 5) {
            long now = clock_ms();
            if (now != last)
                steps.push_back(now - last);
            last = now;
        }
        for (long s : steps)
            EXPECT_EQ(s, CLOCK_TICK_MS);
    });
}

TEST(Random, FirstValuesForSeveralSeeds)
{
    // Seed 0 yields 0 and then the values of seed 1, one place later. Seed 65536 has its low 16
    // bits all zero, so it must repeat the row of seed 0.
    struct {
        unsigned seed;
        int values[5];
    } cases[] = {
        {0, {0, 346, 130, 10982, 1090}},
        {1, {346, 130, 10982, 1090, 11656}},
        {12345, {15301, 24996, 10921, 23577, 19316}},
        {65535, {19674, 22826, 13739, 4027, 10529}},
        {65536, {0, 346, 130, 10982, 1090}},  // only 16 bits of seed
    };
    for (const auto& c : cases) {
        // Reseeding for each row makes it independent of the rows before. The five values must
        // then be drawn in order, since each call advances the generator.
        srand15(c.seed);
        for (int v : c.values)
            EXPECT_EQ(rand15(), v) << "seed " << c.seed;
    }
}

TEST(Convert, IntegersBothWays)
{
    // The longest 64-bit decimal is 20 characters with its minus sign, and the terminator makes
    // 21.
    char buf[21];
    int_to_text(-12, buf);
    EXPECT_STREQ(buf, "-12");
    int_to_text(0, buf);
    EXPECT_STREQ(buf, "0");
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // not a digit. Text without digits gives 0, and a value too large clamps to the nearer limit
    // of long instead of wrapping.
    struct {
        const char* text;
        long value;
    } cases[] = {
        {"42", 42},
        {"  \t-7x", -7},
        {"+9", 9},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1 2", 1},
        {"9999999999999999999999999999999999999999", LONG_MAX},
        {"-9999999999999999999999999999999999999999", LONG_MIN},
        {"9223372036854775807", LONG_MAX},
        {"-9223372036854775808", LONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_long(c.text), c.value) << c.text;
}

TEST(Convert, FloatTexts)
{
    // The g text keeps six significant digits, so 12345670 becomes 1.23457e+07, while the whole
    // text keeps all eight. The whole text also drops the sign: -20 gives "20".
    struct {
        float v;
        const char* g;
        const char* whole;
    } cases[] = {
        {100.0f, "100", "100"},
        {1230.0f, "1230", "1230"},
        {999990.0f, "999990", "999990"},
        {1e6f, "1e+06", "1000000"},
        {1234560.0f, "1.23456e+06", "1234560"},
        {12345670.0f, "1.23457e+07", "12345670"},
        {0.0f, "0", "0"},
        {-20.0f, "-20", "20"},
        {2.5f, "2.5", "2"},  // ties to even, as the C library rounds
        {3.5f, "3.5", "4"},
    };
    for (const auto& c : cases) {
        char g[FLOAT_G_SIZE], whole[FLOAT_WHOLE_DIGITS_SIZE];
        float_to_g(c.v, g);
        float_whole_digits(c.v, whole);
        EXPECT_STREQ(g, c.g);
        EXPECT_STREQ(whole, c.whole);
    }
    char whole[FLOAT_WHOLE_DIGITS_SIZE];
    float_whole_digits(FLT_MAX, whole);
    // FLT_MAX is about 3.4e38, which takes 39 digits before the point. The buffer size must allow
    // for that and the terminator.
    EXPECT_EQ(std::string(whole).size(), 39u);
}

TEST(Convert, FModIsTheRemainderModuloTen)
{
    EXPECT_EQ(f_mod(25.0f), 5.0f);
    EXPECT_EQ(f_mod(20.0f), 0.0f);
    EXPECT_EQ(f_mod(105.0f), 5.0f);
    // A negative argument must not give a negative result: -5 yields 5, where the C library's fmod
    // would yield -5.
    EXPECT_EQ(f_mod(-20.0f), 0.0f);
    EXPECT_EQ(f_mod(-5.0f), 5.0f);
    // This is 2^26 + 32. Floats of that size are 8 apart, so it is held exactly, and it ends in 6,
    // so it must not pass for a multiple of ten.
    EXPECT_NE(f_mod(67108896.0f), 0.0f);
}

TEST(TextFile, CrLfRoundTrip)
{
    const char* name = "platform_test_file.txt";
    text_out out;
    ASSERT_TRUE(text_open_replace(out, name));
    text_write(out, "Sam\n0\n100\n");
    // The commit must come before the file is read back by name.
    ASSERT_TRUE(text_commit(out));
    // Binary mode stops the library from translating line ends, so the \r bytes added on writing
    // stay visible to the comparison.
    std::ifstream raw(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Sam\r\n0\r\n100\r\n");

    text_in in;
    ASSERT_TRUE(text_open_read(in, name));
    // One byte more than the limit of 24 passed below leaves room for the terminator.
    char buf[25];
    EXPECT_EQ(text_read_field(in, buf, 24), 3);
    EXPECT_STREQ(buf, "Sam");
    // Reading a field stops at the line end without moving on to the next line. The skip does
    // that, and without it the next read would not start at "0".
    text_skip_line(in, 80);
    text_read_field(in, buf, 24);
    EXPECT_STREQ(buf, "0");
    text_skip_line(in, 80);
    EXPECT_EQ(text_getc(in), '1');
    // One character of "100" has been read; the skip drops the other two and the line end, which
    // brings the reader to the end of the file.
    text_skip_line(in, 80);
    EXPECT_EQ(text_getc(in), -1);
    EXPECT_EQ(text_read_field(in, buf, 24), 0);  // reads at the end give empty text
    text_close(in);
    std::remove(name);

    text_in missing;
    EXPECT_FALSE(text_open_read(missing, "no_such_file.sve"));
}

TEST(TextFile, BoundedFieldLeavesTheRestOfTheLine)
{
    const char* name = "platform_test_long.txt";
    text_out out;
    ASSERT_TRUE(text_open_replace(out, name));
    text_write(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n7\n");
    ASSERT_TRUE(text_commit(out));
    text_in in;
    ASSERT_TRUE(text_open_read(in, name));
    char buf[25];
    // The line has 30 characters. The read takes A to X, and the skip must then discard YZ0123 as
    // well as the line end for the next field to be 7.
    EXPECT_EQ(text_read_field(in, buf, 24), 24);
    EXPECT_STREQ(buf, "ABCDEFGHIJKLMNOPQRSTUVWX");
    text_skip_line(in, 80);
    text_read_field(in, buf, 24);
    EXPECT_STREQ(buf, "7");
    text_close(in);
    std::remove(name);
}

TEST(Script, MalformedTokensNameTokenAndLine)
{
    // The line number is one more than the line breaks before the token. A message names the whole
    // run of characters up to a blank, so in "<enter>aaa...<x>" it starts at the valid <enter>,
    // and the cut leaves 7 + 53 = 60 characters.
    struct {
        std::string script, message;
    } cases[] = {
        {"1 2\n<enter> <bogus>", "bad token '<bogus>' on line 2"},
        {"<code:256>", "bad token '<code:256>' on line 1"},
        {"<wait:abc>", "bad token '<wait:abc>' on line 1"},
        {"\n\n<enter", "bad token '<enter' on line 3"},
        {"<shot:../escape>", "bad token '<shot:../escape>' on line 1"},
        {"<shot:>", "bad token '<shot:>' on line 1"},
        // Unprintable bytes are escaped; a long token is cut at 60 characters.
        {"ok <\x01\xff\\>", "bad token '<\\x01\\xFF\\\\>' on line 1"},
        {"<enter>" + std::string(200, 'a') + "<x>",
         "bad token '<enter>" + std::string(53, 'a') + "...' on line 1"},
        {"<" + std::string(100000, 'b'), "bad token '<" + std::string(59, 'b') + "...' on line 1"},
        {"<wait:3600001>",
         "bad token '<wait:3600001>' on line 1: a wait may last one hour (3600000 ms) at most"},
        {"<wait:99999999>",
         "bad token '<wait:99999999>' on line 1: a wait may last one hour (3600000 ms) at most"},
    };
    for (const auto& c : cases) {
        headless_options o;
        o.keys = c.script;
        o.program = [] {};
        headless_result r = run_headless(o);
        // Status 2 marks a script that was refused, as opposed to the 3 expected when the virtual
        // time limit stops a run.
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.error, c.message);
    }
}

TEST(Runner, TranscriptRecordsTextClearsKeysAndTheEnd)
{
    // The comment line and the blank between tokens type nothing, so the script holds exactly
    // three keys: 97, 98 and 34.
    game_run t = run("# a comment line\nab <code:34>", [] {
        cleardevice();
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        setcolor(RED);
        outtextxy(5, 6, "say \"hi\"\\\t\x01");
        getch();
        getch();
        getch();
    });
    // The numbers after "text" are x, y, colour, font and size, so RED shows as 4 and
    // SANS_SERIF_FONT as 3. Setting the style or colour writes no line of its own. Quotes,
    // backslashes and control characters are escaped to keep each record on one line.
    EXPECT_EQ(t.transcript,
              "clear\n"
              "text 5 6 4 3 2 \"say \\\"hi\\\"\\\\\\t\\x01\"\n"
              "key 97 at 0\nkey 98 at 0\nkey 34 at 0\n"
              "end program at 0\n");

    game_run t2 = run("z", [] {
        getch();
        getch();  // blocks with the script used up
    });
    EXPECT_FALSE(t2.result.program_ended);
    EXPECT_EQ(t2.transcript, "key 122 at 0\nend keys at 0\n");
}

TEST(Runner, PollingPastTheScriptEndsAfterSixtyVirtualSeconds)
{
    headless_result r = run("", [] {
                            // The loop has no exit, so the run can end just from within kbhit. The
                            // range checked below allows up to a second past the sixty.
                            for (;;)
                                kbhit();
                        }).result;
    EXPECT_FALSE(r.program_ended);
    EXPECT_GE(r.virtual_ms, 60000);
    EXPECT_LT(r.virtual_ms, 61000);
}

// A key never read keeps a waiting program alive past the sixty seconds; the
// limit stops it, whether it watches the clock, polls a key that is there, or
// waits for a key the script holds back.
TEST(Runner, VirtualTimeLimitStopsAProgramThatNeverEnds)
{
    // In the last case the limit of 2000 comes before the held-back key is due at 3000, so the run
    // must stop while that key is still pending.
    struct {
        const char* keys;
        long limit;
        void (*program)();
    } cases[] = {
        {"x", 5000,
         [] {
             for (;;)
                 clock_ms();
         }},
        {"x", 5000,
         [] {
             for (;;)
                 kbhit();
         }},
        {"<wait:3000> x", 2000,
         [] {
             for (;;)
                 clock_ms();
         }},
    };
    for (const auto& c : cases) {
        headless_options o;
        o.keys = c.keys;
        o.max_virtual_ms = c.limit;
        o.program = c.program;
        headless_result r = run_headless(o);
        EXPECT_EQ(r.status, 3) << c.keys;
        EXPECT_FALSE(r.program_ended) << c.keys;
        // The limit is noticed when the program next calls the platform, so the final time may
        // pass it slightly; 100 ms is the slack allowed.
        EXPECT_LT(r.virtual_ms, c.limit + 100) << c.keys;
        EXPECT_NE(r.error.find(std::to_string(c.limit)), std::string::npos) << r.error;
    }
}

}  // namespace
