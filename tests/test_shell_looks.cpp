// The looks as drawn into a pixel buffer, high contrast measured with the
// WCAG contrast formula, the calm rule counted in presents a second over a
// simulated banner, and the note line's words.
#include "access/notice.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "shell/look.h"
#include "shell/pacing.h"
#include "shell/placement.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// WCAG 2: relative luminance of an sRGB colour, and the ratio of two.
double luminance(unsigned int rgb)
{
    auto channel = [](unsigned int c) {
        double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 255) + 0.7152 * channel(rgb >> 8 & 255) +
        0.0722 * channel(rgb & 255);
}
double contrast(unsigned int a, unsigned int b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours the screens write text in (setcolor before outtextxy): blue
// menus, red titles, yellow and white text; the banner cycles through every
// colour but black. Red suits sit on a card's white.
TEST(ShellLooks, HighContrastTextReachesFourAndAHalfToOne)
{
    const unsigned int black = 0x000000, white = 0xFFFFFF;
    const unsigned int* normal = shown_palette(false);
    // Where the plain palette stood: the menu's blue 1.58:1, the titles' red 2.71:1.
    EXPECT_NEAR(contrast(normal[BLUE], black), 1.58, 0.01);
    EXPECT_NEAR(contrast(normal[RED], black), 2.71, 0.01);
    const unsigned int* high = shown_palette(true);
    for (int c : {BLUE, RED, YELLOW, WHITE})
        EXPECT_GE(contrast(high[c], black), 4.5) << "text colour " << c;
    for (int c = 1; c < 16; c++)
        EXPECT_GE(contrast(high[c], black), 4.5) << "banner colour " << c;
    EXPECT_GE(contrast(high[RED], white), 4.5) << "red suits on a card";
    EXPECT_EQ(high[BLACK], black);
    EXPECT_EQ(high[WHITE], white);
}

// A framebuffer of our own: a white left half, a blue right half.
std::vector<unsigned char> halves()
{
    std::vector<unsigned char> fb(SCREEN_WIDTH * SCREEN_HEIGHT, BLUE);
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH / 2; x++)
            fb[y * SCREEN_WIDTH + x] = WHITE;
    return fb;
}

struct buffer {
    std::vector<std::uint32_t> pixels;
    pixel_target t;
    buffer(int w, int h) : pixels(static_cast<size_t>(w) * h, 0xDEADBEEF)
    {
        t.pixels = pixels.data();
        t.width = w, t.height = h, t.pitch = w;
    }
    std::set<std::uint32_t> colours_in_row(int y) const
    {
        return std::set<std::uint32_t>(pixels.begin() + y * t.pitch,
                                       pixels.begin() + y * t.pitch + t.width);
    }
};

std::set<std::uint32_t> drawn_colours(look l, int w, int h, bool high_contrast, int row)
{
    std::vector<unsigned char> fb = halves();
    const std::vector<unsigned char> before = fb;
    buffer b(w, h);
    picture_drawing d;
    d.reset(b.t, lay_out_window(w, h, l, false, press_types_nothing).picture, l, high_contrast);
    bool all = false;
    shell_rect parts[8];
    EXPECT_EQ(d.update(fb.data(), 0, SCREEN_HEIGHT - 1, &all, parts, 8), 1);
    EXPECT_TRUE(all);
    EXPECT_EQ(fb, before);  // the framebuffer stays as drawn
    return b.colours_in_row(row);
}

TEST(ShellLooks, EachLookDrawsItsOwnWay)
{
    // Sharp at 1.4 times: the two colours only, each pixel the nearest.
    EXPECT_EQ(drawn_colours(look::sharp, 896, 672, false, 300),
              (std::set<std::uint32_t> {0x000000, 0xFFFFFF, 0x0000AA}));
    // Smooth at 1.4 times: blends between them where the halves meet.
    EXPECT_GT(drawn_colours(look::smooth, 896, 672, false, 300).size(), 2u);
    // High contrast: the palette mapped where it is shown.
    EXPECT_EQ(drawn_colours(look::sharp, 640, 480, true, 10),
              (std::set<std::uint32_t> {0xFFFFFF, shown_palette(true)[BLUE]}));
    // Scan lines at twice the size: a bright row, then a dark one.
    EXPECT_EQ(drawn_colours(look::scan_lines, 1280, 960, false, 0),
              (std::set<std::uint32_t> {0xFFFFFF, 0x0000AA}));
    EXPECT_EQ(drawn_colours(look::scan_lines, 1280, 960, false, 1),
              (std::set<std::uint32_t> {0x3F3F3F, 0x00002A}));
}

// A banner that changes every 16 ms for three seconds, presented whenever
// the rule allows: calm, at most three a second in every second's window;
// and still moving (at least two a second). Plain, every frame.
TEST(ShellLooks, CalmShowsTheBannerAtMostThreeTimesASecond)
{
    for (bool calm : {false, true}) {
        std::vector<long> shown;
        long last = -100000;
        for (long now = 0; now < 3000; now += 16)
            if (may_present(now, last, calm, true)) {
                shown.push_back(now);
                last = now;
            }
        if (!calm) {
            EXPECT_EQ(shown.size(), 188u);
            continue;
        }
        for (long start = 0; start + 1000 <= 3000; start += 16) {
            int in = 0;
            for (long t : shown)
                in += t >= start && t < start + 1000;
            EXPECT_LE(in, 3) << "from " << start;
            EXPECT_GE(in, 2) << "from " << start;
        }
    }
    // A picture the player's key changed is shown at once, calm or not.
    EXPECT_TRUE(may_present(100, 90, true, false));
}

TEST(ShellLooks, TheNoteLineSaysWhatThePictureCannot)
{
    // No settings of the machine's own.
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    window_shell shell;
    shell.open();
    std::vector<std::uint32_t> pixels(896 * 672);
    pixel_target t;
    t.pixels = pixels.data();
    t.width = 896, t.height = 672, t.pitch = 896;
    shell.set_target(t);
    shell_rect parts[shell_most_parts];
    shell.draw(0, parts, shell_most_parts);
    while (shell.current_look() != look::scan_lines)
        shell.run(window_command::next_look, 10);
    shell.draw(20, parts, shell_most_parts);
    // Too small for two rows a picture row: said, for a few seconds.
    EXPECT_NE(shell.note_text(30).find("Scan lines need a larger window"), std::string::npos);
    EXPECT_EQ(shell.note_text(20 + note_shown_ms), "");
    // The game's notices go to the note line too, from the shell's last time.
    shell.dirty(20 + note_shown_ms + 1);
    tell_notice("The game could not be saved: the disk is full");
    EXPECT_EQ(shell.note_text(20 + note_shown_ms + 1),
              "The game could not be saved: the disk is full");
    shell.run(window_command::next_look, 10);
    clear_notice_hearers();
}

// At 640 x 480 the note line lies over the picture's top rows. A change far
// below it is sent alone while no note shows (an empty line there covers
// nothing); a note shown goes out once, over the picture.
TEST(ShellLooks, AChangeIsSentWithTheNoteLineOnlyWhenANoteShows)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    window_shell shell;
    shell.open();
    std::vector<std::uint32_t> pixels(640 * 480);
    pixel_target t;
    t.pixels = pixels.data();
    t.width = 640, t.height = 480, t.pitch = 640;
    shell.set_target(t);
    cleardevice();
    shell_rect parts[shell_most_parts];
    ASSERT_EQ(shell.draw(0, parts, shell_most_parts), 1);  // whole, the first time
    const shell_rect note = shell.layout().note;
    ASSERT_GT(note.h, 0);
    ASSERT_LT(note.y + note.h, 200);
    auto sent = [&](long now, int colour) {
        setfillstyle(SOLID_FILL, colour);
        bar(300, 300, 340, 320);
        std::vector<shell_rect> out;
        EXPECT_TRUE(shell.dirty(now));
        int n = shell.draw(now, parts, shell_most_parts);
        for (int i = 0; i < n; i++)
            out.push_back(parts[i]);
        return out;
    };
    auto covers_note = [&](const shell_rect& r) {
        return r.x == note.x && r.y == note.y && r.w == note.w && r.h == note.h;
    };
    std::vector<shell_rect> quiet = sent(20, WHITE);
    ASSERT_EQ(quiet.size(), 1u);
    EXPECT_FALSE(covers_note(quiet[0]));
    EXPECT_LE(quiet[0].y, 300);
    EXPECT_GE(quiet[0].y + quiet[0].h, 321);
    EXPECT_LT(quiet[0].h, 100);
    // A note shown goes out with the next change; while it stays, a change
    // far from it does not send it again.
    tell_notice("The game could not be saved: the disk is full");
    std::vector<shell_rect> noted = sent(30, BLUE);
    EXPECT_EQ(std::count_if(noted.begin(), noted.end(), covers_note), 1);
    std::vector<shell_rect> later = sent(40, WHITE);
    EXPECT_EQ(std::count_if(later.begin(), later.end(), covers_note), 0);
    // The note's yellow letters stand over the picture.
    bool yellow = false;
    for (int y = note.y; y < note.y + note.h; y++)
        for (int x = note.x; x < note.x + note.w; x++)
            yellow = yellow || pixels[static_cast<size_t>(y * 640 + x)] == 0xFFFF55;
    EXPECT_TRUE(yellow);
}

// A backend that is never asked for anything: the test draws by itself.
class still_backend : public backend {
public:
    void wait_for_key() override {}
    void idle() override {}
    long millis() override { return 0; }
    long seconds_of_day() override { return 0; }
};

bool covers_row(const shell_rect* parts, int n, int y)
{
    for (int i = 0; i < n; i++)
        if (y >= parts[i].y && y < parts[i].y + parts[i].h)
            return true;
    return false;
}

// Smooth full screen at 1080p: the picture fills the height, so the note
// line lies over its top edge. A note is drawn again over the picture where
// the picture was drawn over it, and the strip is shown again only then.
TEST(ShellLooks, ANoteOverThePictureStaysOnTopAndCostsNothingElse)
{
    setenv("XDG_CONFIG_HOME", "/nonexistent/poker-test", 1);
    still_backend quiet;
    platform_start(&quiet);
    window_shell shell;
    shell.open();
    std::vector<std::uint32_t> pixels(1920 * 1080);
    pixel_target t;
    t.pixels = pixels.data();
    t.width = 1920, t.height = 1080, t.pitch = 1920;
    shell.set_target(t);
    while (shell.current_look() != look::smooth)
        shell.run(window_command::next_look, 0);
    shell_rect parts[shell_most_parts];
    shell.draw(0, parts, shell_most_parts);
    auto yellow_in_top_rows = [&] {
        for (int i = 0; i < 1920 * 10; i++)
            if ((pixels[static_cast<size_t>(i)] & 0xFFFFFF) == 0xFFFF55)
                return true;
        return false;
    };
    // No note: a change in the middle of the picture shows the middle alone.
    setfillstyle(SOLID_FILL, WHITE);
    bar(300, 200, 340, 220);
    int n = shell.draw(20, parts, shell_most_parts);
    ASSERT_GE(n, 1);
    EXPECT_FALSE(covers_row(parts, n, 5));
    // A note, then the game drawing over the picture's top edge beneath it
    // and elsewhere: the note's words are still there, on top.
    shell.note("The game was saved", 30);
    shell.draw(30, parts, shell_most_parts);
    ASSERT_TRUE(yellow_in_top_rows());
    bar(0, 0, 639, 8);
    bar(300, 300, 340, 320);
    n = shell.draw(40, parts, shell_most_parts);
    EXPECT_TRUE(covers_row(parts, n, 5));
    EXPECT_TRUE(yellow_in_top_rows());
    // While it is up, a change away from it leaves its strip alone.
    bar(300, 400, 340, 420);
    n = shell.draw(50, parts, shell_most_parts);
    EXPECT_FALSE(covers_row(parts, n, 5));
    platform_stop();
    clear_notice_hearers();
}

}  // namespace

namespace {

// The settings kept at close come back at the next open: the size outside
// maximising, maximised itself, the look, high contrast and calm.
TEST(ShellLooks, TheSettingsComeBackMaximisedIncluded)
{
    std::string dir = testing::TempDir() + "shell_settings_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    unsetenv("POKER_REDUCED_MOTION");
    {
        window_shell shell;
        shell.open();
        shell.run(window_command::next_look, 0);
        shell.run(window_command::high_contrast, 0);
        shell.run(window_command::calm, 0);
        shell.close(800, 600, false, true);
    }
    window_shell shell;
    shell.open();
    EXPECT_EQ(shell.current_look(), look::smooth);
    EXPECT_TRUE(shell.high_contrast());
    EXPECT_TRUE(shell.calm());
    opening_size o = shell.opening(usable_area {true, 1366, 768});
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.maximised);
    EXPECT_FALSE(o.fullscreen);
    // Asked for by the system, calm is on without being kept.
    shell.run(window_command::calm, 0);
    shell.close(800, 600, false, false);
    setenv("POKER_REDUCED_MOTION", "1", 1);
    window_shell asked;
    asked.open();
    EXPECT_TRUE(asked.calm());
    unsetenv("POKER_REDUCED_MOTION");
    clear_notice_hearers();
    std::filesystem::remove_all(dir);
}

}  // namespace
