// The parts of the screen a backend sends again: which rows and columns, and
// that what it keeps as shown catches up.
#include "backends/changed_bands.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct screens {
    std::vector<unsigned char> now = std::vector<unsigned char>(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    std::vector<unsigned char> shown = now;
    void set(int x, int y, unsigned char c = 14) { now[y * SCREEN_WIDTH + x] = c; }
    std::vector<screen_band> bands(int top = 0, int bottom = SCREEN_HEIGHT - 1, int gap = 8)
    {
        std::vector<screen_band> out;
        for_each_changed_band(now.data(), shown.data(), top, bottom, gap,
                              [&](const screen_band& b) { out.push_back(b); });
        return out;
    }
};

std::string show(const std::vector<screen_band>& bands)
{
    std::string s;
    for (const screen_band& b : bands)
        s += "rows " + std::to_string(b.first) + "-" + std::to_string(b.last) + " columns " +
            std::to_string(b.left) + "-" + std::to_string(b.right) + "; ";
    return s;
}

}  // namespace

TEST(ChangedBands, RowsAndColumnsOfWhatDiffers)
{
    // Expected by hand: rows that differ, split once 8 rows in a row match;
    // columns widened to whole steps of eight pixels.
    struct change_case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;  // (x, y) set to a new colour
        const char* bands;
    };
    const change_case cases[] = {
        {"nothing drawn", {}, ""},
        {"one pixel", {{13, 100}}, "rows 100-100 columns 8-16; "},
        {"the last column", {{639, 0}}, "rows 0-0 columns 632-640; "},
        {"the first column, last row", {{0, 479}}, "rows 479-479 columns 0-8; "},
        {"7 matching rows between: one band", {{20, 10}, {20, 18}}, "rows 10-18 columns 16-24; "},
        {"8 matching rows between: two bands",
         {{20, 10}, {300, 19}},
         "rows 10-10 columns 16-24; rows 19-19 columns 296-304; "},
        {"a band takes the columns of all its rows",
         {{5, 10}, {600, 12}},
         "rows 10-12 columns 0-608; "},
        {"a word at the top and a line in the middle",
         {{100, 40}, {170, 47}, {120, 54}, {250, 230}, {390, 236}},
         "rows 40-54 columns 96-176; rows 230-236 columns 248-392; "},
    };
    for (const change_case& c : cases) {
        screens s;
        for (auto [x, y] : c.pixels)
            s.set(x, y);
        EXPECT_EQ(show(s.bands()), c.bands) << c.what;
    }
}

TEST(ChangedBands, WhatWasSentIsShownAfterwards)
{
    screens s;
    s.set(13, 100);
    s.set(400, 300, 4);
    ASSERT_EQ(s.bands().size(), 2u);
    EXPECT_EQ(s.shown, s.now);
    EXPECT_TRUE(s.bands().empty()) << "the same picture again sends nothing";

    // Drawn over with the colour already there: nothing differs.
    s.set(13, 100);
    EXPECT_TRUE(s.bands().empty());
}

TEST(ChangedBands, OnlyTheRowsDrawnOnAreCompared)
{
    screens s;
    s.set(50, 20);
    s.set(50, 200);
    // The backend names rows 150..250 as drawn on since its last present.
    EXPECT_EQ(show(s.bands(150, 250)), "rows 200-200 columns 48-56; ");
    EXPECT_EQ(s.shown[20 * SCREEN_WIDTH + 50], 0) << "a row outside is left as it was";
    // Out-of-range rows are clamped, not read past the screen.
    EXPECT_EQ(show(s.bands(-5, SCREEN_HEIGHT + 5)), "rows 20-20 columns 48-56; ");
}
