// Press zones against the ink: every pixel the glyph tables ink for a row's
// text (or a card's HOLDING line) chooses that row, and so never a neighbour.
// The ink comes from the fonts alone, at the places the screens draw at.
#include "harness.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "round/round.h"
#include "saves/saves.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One text as a screen draws it.
struct drawn_text {
    int x, y;
    const char* text;
};

// Every inked pixel, as (x, y).
using ink_pixels = std::set<std::pair<int, int>>;

void add_ink(ink_pixels& ink, int font, int size, const drawn_text& t)
{
    font_draw(
        font, size, t.x, t.y, t.text,
        [](int x, int y, void* ctx) {
            static_cast<ink_pixels*>(ctx)->insert({x, y});
        },
        &ink);
}

// Presses every inked pixel of each item's texts on a fresh run of `screen`,
// which returns the item chosen; every press must choose its own.
void expect_ink_chooses_its_item(const std::vector<std::vector<drawn_text>>& items, int font,
                                 int size, const std::function<int()>& screen,
                                 const std::string& what)
{
    for (size_t item = 0; item < items.size(); item++) {
        ink_pixels ink;
        for (const drawn_text& t : items[item])
            add_ink(ink, font, size, t);
        ASSERT_FALSE(ink.empty());
        for (const auto& [x, y] : ink) {
            int got = -99;
            run_function("<click:" + std::to_string(x) + "," + std::to_string(y) + "> <esc>",
                         [&] { got = screen(); });
            EXPECT_EQ(got, static_cast<int>(item))
                << what << " \"" << items[item][0].text << "\" ink at " << x << "," << y;
        }
    }
}

// The menus' rows: text at x 85, y 30 (i + 1), in the sans-serif font at size 3.
std::vector<std::vector<drawn_text>> menu_rows(const std::vector<const char*>& names)
{
    std::vector<std::vector<drawn_text>> out;
    for (size_t i = 0; i < names.size(); i++)
        out.push_back({{85, 30 * (static_cast<int>(i) + 1), names[i]}});
    return out;
}

TEST(PressInk, EveryMenuRowsInkChoosesThatRow)
{
    expect_ink_chooses_its_item(
        menu_rows({"Start Game", "Load Game", "Instructions", "Options", "Exit"}), SANS_SERIF_FONT,
        3, [] { return menu(); }, "main menu");
    expect_ink_chooses_its_item(
        menu_rows({"No Wilds", "Dueces wilds"}), SANS_SERIF_FONT, 3, [] { return o_menu(0); },
        "options");
    expect_ink_chooses_its_item(
        menu_rows({"Continue", "Load Game", "Save Game", "New Game", "Exit"}), SANS_SERIF_FONT, 3,
        [] { return in_game_menu(); }, "in-game menu");
}

class PressInkSlots : public temp_dir_test {};

// Slot rows: name at x 85, money at 295, wild cards at 445, y 30 n + 40. The
// names carry descenders and brackets, the money its tall "$".
TEST_F(PressInkSlots, EverySlotRowsInkChoosesThatSlot)
{
    put_file("master.sve", "3");
    put_file("game0.sve", "jolly (yq)\r\n1\r\n100\r\n");
    put_file("game1.sve", "Gypsy {pj}\r\n0\r\n5550\r\n");
    put_file("game3.sve", "Wally|g\r\n1\r\n90\r\n");
    std::vector<std::vector<drawn_text>> slots = {
        {{85, 40, "jolly (yq)"}, {295, 40, "$100"}, {445, 40, "Dueces wild"}},
        {{85, 70, "Gypsy {pj}"}, {295, 70, "$5550"}, {445, 70, "No wilds"}},
        {{85, 100, "Empty Slot"}},
        {{85, 130, "Wally|g"}, {295, 130, "$90"}, {445, 130, "Dueces wild"}},
    };
    expect_ink_chooses_its_item(
        slots, SANS_SERIF_FONT, 3, [] { return slot_menu(3); }, "slot chooser");
}

// The hold screen: card i at x 100 i - 60, its HOLDING line at y 177 in the
// sans-serif font at size 2; a press on that ink holds card i.
TEST(PressInk, EveryHoldingLinesInkHoldsItsCard)
{
    for (int card = 1; card <= 5; card++) {
        ink_pixels ink;
        add_ink(ink, SANS_SERIF_FONT, 2, {100 * card - 60, 177, "HOLDING"});
        for (const auto& [x, y] : ink) {
            game_run g =
                run_function("1<enter> <click:" + std::to_string(x) + "," + std::to_string(y) + ">",
                             [] { play_game(100.0f, 0); });
            std::vector<int> held;
            for (const event& e : g.events)
                if (e.kind == event::text && e.str == "HOLDING" && e.colour == WHITE)
                    held.push_back((e.x + 60) / 100);
            EXPECT_EQ(held, std::vector<int> {card}) << "HOLDING ink at " << x << "," << y;
        }
    }
}

}  // namespace
