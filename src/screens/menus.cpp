// The three menus with their arrow cursor, and the two instruction pages.
#include "access/press.h"
#include "access/speech.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <climits>

static void draw_arrow(int y)
{
    line(10, y, 70, y);
    line(50, y - 10, 70, y);
    line(50, y + 10, 70, y);
}

// Row c's arrow at first_y + 30 * c, for any int row: held back from the int
// limits so its barbs never overflow; that far off screen nothing of it shows.
static int arrow_y(int first_y, long long choice)
{
    long long y = first_y + 30LL * choice;
    if (y < INT_MIN + 10LL)
        return INT_MIN + 10;
    if (y > INT_MAX - 10LL)
        return INT_MAX - 10;
    return static_cast<int>(y);
}

// The wrap rule, run after every key: past either end the arrow comes round.
static long long wrapped(long long choice, int last)
{
    if (choice < 0)
        return last;
    if (choice > last)
        return 0;
    return choice;
}

// Kept: only the key code is compared, so a capital H or P moves the cursor like
// the arrows' second codes. The wrap rule runs after every key.
int arrow_choice(int start, int last, int first_y)
{
    // Mended: a loaded setting may be any int, so the first move is made in a
    // wider type and never overflows before the wrap rule brings it into range.
    long long choice = start;
    int key;
    // A press on a row brings the arrow there and chooses it. A row's text
    // stands 15 pixels above its arrow, and its ink reaches 4 pixels above the
    // text ("$", brackets) and 23 below (descenders): each row's 30 pixels
    // start 5 above the text, so every inked pixel lies in its own row.
    press_rows(first_y - 20, 30, last);
    tell_keys("Up and Down move the arrow; Enter chooses; Esc goes back.");
    do {
        setcolor(WHITE);
        draw_arrow(arrow_y(first_y, choice));
        // Back in int range: a move past the limits has been wrapped already.
        tell_arrow(static_cast<int>(choice), last + 1);
        // A press counts from the row the next key's wrap leaves the arrow on.
        press_row_at(static_cast<int>(wrapped(choice, last)));
        key = getch();
        setcolor(BLACK);
        draw_arrow(arrow_y(first_y, choice));
        if (key == 72)
            choice--;
        if (key == 80)
            choice++;
        // The 0 that opens an arrow key's two codes is no key of its own.
        if (key != 72 && key != 80 && key != 13 && key != 27 && key != 0)
            tell_refused("Up and Down move the arrow; Enter chooses; Esc goes back");
        choice = wrapped(choice, last);
    } while (key != 13 && key != 27);
    press_clear();
    return key == 27 ? -1 : static_cast<int>(choice);
}

// Shared by all three menus: the arrow of item i stands at Y = 30 * (i + 1) + 15.
static int run_menu(const char* title, const char* const* choices, int last, int choice)
{
    tell_screen();
    tell_message(title);
    for (int i = 0; i <= last; i++)
        tell_item(choices[i]);
    cleardevice();
    setcolor(RED);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    outtextxy(getmaxx() / 2 - textwidth(title) / 2, 15, title);
    setcolor(BLUE);
    for (int i = 0; i <= last; i++)
        outtextxy(85, 30 * (i + 1), choices[i]);
    return arrow_choice(choice, last, 45);
}

int menu()
{
    const char* title = "Main Menu:";
    static const char* const choices[5] = {"Start Game", "Load Game", "Instructions", "Options",
                                           "Exit"};
    return run_menu(title, choices, 4, 0);
}

int o_menu(int choice)
{
    const char* title = "Options Menu:";
    static const char* const choices[2] = {"No Wilds", "Dueces wilds"};
    return run_menu(title, choices, 1, choice);
}

int in_game_menu()
{
    const char* title = "In-Game Menu:";
    static const char* const choices[5] = {"Continue", "Load Game", "Save Game", "New Game",
                                           "Exit"};
    return run_menu(title, choices, 4, 0);
}

// Kept: the pages' spelling and spacing are the game's own and are kept as written.
static const char* const instructions[10] = {
    "\tThe object of poker is to get a higher \"hand\"",
    "than the dealer.  You are initially dealt five cards,",
    "and must choose which cards to keep, and which",
    "to discard.  You choose to keep a card by pressing",
    "1, 2, 3, 4, or 5 on the keyboard.  Each number",
    "coresponds to a card in your hand.  When finished,",
    "press \"Enter\" to be dealt new cards. Once the",
    "computer has done the same, you hands are",
    "compared.  If your hand is higher, you win your bet.",
    "Otherwise, the bet is docked from your total money.",
};

static const char* const hand_order[12] = {
    "\tThe order of winning hands from best",
    "to worst is:",
    "-Oklahoma",
    "-Royal flush",
    "-Straight flush",
    "-Five of a kind",
    "-Four of a kind",
    "-Flush",
    "-Striaght",
    "-Three of a kind",
    "-Two pair",
    "-One pair",
};

void show_instructions()
{
    const char* title = "Instructions:";
    tell_screen();
    tell_message(title);
    tell_page(instructions, 10);
    tell_keys("Any key goes on.");
    cleardevice();
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    setcolor(RED);
    outtextxy(getmaxx() / 2 - textwidth(title) / 2, 15, title);
    setcolor(BLUE);
    for (int i = 0; i < 10; i++)
        outtextxy(30, 30 * (i + 1) + 7, instructions[i]);
    press_any_key();
    getch();

    tell_screen();
    tell_message(title);
    tell_page(hand_order, 12);
    tell_keys("Any key goes on.");
    cleardevice();
    setcolor(RED);
    outtextxy(getmaxx() / 2 - textwidth(title) / 2, 15, title);
    setcolor(BLUE);
    for (int i = 0; i < 12; i++)
        outtextxy(30, 30 * (i + 1) + 7, hand_order[i]);
    press_any_key();
    getch();
}
