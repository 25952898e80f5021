// The window's opening size against the display's usable area and the size
// the last run left, and its step down once the frame's size is known. Every
// expected size is worked out by hand from the rules: the picture at the
// largest whole factor that fits the usable area (at least 1), a remembered
// size honoured while it fits (or nothing says what fits), frame and title bar
// counted for a default size only.
#include "shell/placement.h"

#include <gtest/gtest.h>

namespace {

// Checks two sizing functions with tables of hand-worked cases. The first test gives a display
// area and a saved size to choose_opening_size and compares the whole result. The second feeds
// such a result, with the frame's four edges, to step_down_for_frame, so its rows rest on the
// choice made first. Each row is independent, and its text labels any failure.
TEST(WindowFit, OpeningSize)
{
    // Stands for a display that reports no bounds; rows with real bounds set the leading flag to
    // true.
    const usable_area unknown {};
    const remembered_size none {};
    struct {
        const char* what;
        usable_area desk;
        remembered_size saved;
        int width, height;
        // The saved full-screen flag counts only when the saved size is honoured: the 1281x600 row
        // saves it as true, yet expects false along with the default size.
        bool remembered, fullscreen;
    } cases[] = {
        {"no display bounds, nothing remembered", unknown, none, 640, 480, false, false},
        {"smaller than the screen: still 1", {true, 600, 400}, none, 640, 480, false, false},
        {"one pixel short of 2 wide", {true, 1279, 1024}, none, 640, 480, false, false},
        {"one pixel short of 2 high", {true, 1920, 959}, none, 640, 480, false, false},
        {"exactly twice the screen", {true, 1280, 960}, none, 1280, 960, false, false},
        {"1280x1024: 2, the width decides", {true, 1280, 1024}, none, 1280, 960, false, false},
        {"1920x1080 less a panel: 2, the height decides",
         {true, 1920, 1040},
         none,
         1280,
         960,
         false,
         false},
        {"1920x1440: 3", {true, 1920, 1440}, none, 1920, 1440, false, false},
        {"3840x2160: 4", {true, 3840, 2160}, none, 2560, 1920, false, false},
        {"remembered, fits", {true, 1280, 1024}, {true, 800, 500, false}, 800, 500, true, false},
        {"remembered in full screen",
         {true, 1280, 1024},
         {true, 800, 500, true},
         800,
         500,
         true,
         true},
        {"remembered, the whole area",
         {true, 1280, 1024},
         {true, 1280, 1024, false},
         1280,
         1024,
         true,
         false},
        {"remembered, a pixel too wide",
         {true, 1280, 1024},
         {true, 1281, 600, true},
         1280,
         960,
         false,
         false},
        {"remembered, a pixel too high",
         {true, 1280, 1024},
         {true, 700, 1025, false},
         1280,
         960,
         false,
         false},
        {"remembered, no display bounds",
         unknown,
         {true, 2000, 1500, true},
         2000,
         1500,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For 1920x1040 the width allows 3 (1920 / 640) but the height only 2 (1040 / 480, rounded
        // down), so the smaller factor gives 1280x960.
        opening_size o = choose_opening_size(c.desk, c.saved);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.remembered, c.remembered);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
    }
}

TEST(WindowFit, StepDownForTheFrame)
{
    const remembered_size none {};
    struct {
        const char* what;
        usable_area desk;
        remembered_size saved;
        // Same order as the arguments of step_down_for_frame. All four are plain ints, so a
        // swapped pair would still compile.
        int top, left, bottom, right;
        bool shrinks;
        // Zero in the rows that don't shrink, matching the values the outputs start with below.
        int width, height;
    } cases[] = {
        {"no frame (no window manager)", {true, 1280, 1024}, none, 0, 0, 0, 0, false, 0, 0},
        {"a title bar that fits beside 2", {true, 1280, 1024}, none, 30, 0, 0, 0, false, 0, 0},
        {"a title bar on exactly 2", {true, 1280, 960}, none, 24, 0, 0, 0, true, 640, 480},
        {"side borders on exactly 2", {true, 1280, 960}, none, 0, 1, 0, 1, true, 640, 480},
        {"4 down to 3", {true, 2560, 1920}, none, 1, 0, 0, 0, true, 1920, 1440},
        {"4 stays: room for frame", {true, 3840, 2160}, none, 40, 5, 10, 5, false, 0, 0},
        {"already 1: nothing smaller", {true, 800, 600}, none, 200, 200, 200, 200, false, 0, 0},
        {"a remembered size stays",
         {true, 1280, 960},
         {true, 1280, 960, false},
         24,
         0,
         0,
         0,
         false,
         0,
         0},
        {"no display bounds", {}, none, 24, 0, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Computed rather than written out, so the step down sees the remembered flag as the real
        // choice sets it.
        opening_size o = choose_opening_size(c.desk, c.saved);
        int width = 0, height = 0;
        // At 1280x960 a 24-pixel title bar needs 984 rows of 960, so 2 drops to 1; with 1024 rows,
        // 960 + 30 still fits. An opening already at 1 stays, however large the frame.
        EXPECT_EQ(step_down_for_frame(o, c.desk, c.top, c.left, c.bottom, c.right, width, height),
                  c.shrinks);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

}  // namespace
