// The screens that are pure show: title, animated message, result banner,
// broke screen, and the busy-wait that paces them.
#include "access/press.h"
#include "access/speech.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <cstring>

// Every random choice has this form, in 32-bit integer arithmetic.
static int random_below(int n) { return static_cast<int>(static_cast<long>(rand15()) * n / 32768); }

static void pause(float time)
{
    long start = clock_ms();
    while ((clock_ms() - start) / 1000.0 < time) {
    }
}

void display_message(const char* message)
{
    // Kept: measured with the style in force on entry, drawn at size 5: the letters
    // spread over about twice the measured width (kept as the game had it).
    int left = getmaxx() / 2 - textwidth(message);
    int top = getmaxy() / 2 - textheight(message);
    unsigned length = static_cast<unsigned>(std::strlen(message));
    int char_width = 2 * static_cast<int>(static_cast<unsigned>(textwidth(message)) / length);
    char str[2] = {0, 0};

    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 5);
    tell_screen();
    tell_message(message, true);
    // It waits for a key (four seconds at most): said so, as it is not drawn.
    tell_message("Press any key");
    tell_keys("Any key goes on.");
    cleardevice();
    // A press during the letters ends the wait after them, as a key would.
    press_any_key();
    for (unsigned x = 0; x < length; x++) {
        setcolor(random_below(15) + 1);
        int tip_x = left + static_cast<int>(x) * char_width;
        int tip_y = top + textheight(message);
        int from_x = (x % 2 == 0) ? getmaxx() : 0;
        line(from_x, getmaxy(), tip_x, tip_y);
        pause(0.005f);
        str[0] = message[x];
        outtextxy(tip_x, top, str);
        pause(0.005f);
        // Erasing the line blackens the letters it crossed; nothing is redrawn.
        setcolor(BLACK);
        line(from_x, getmaxy(), tip_x, tip_y);
    }

    long start = clock_ms();
    while (!kbhit() && (clock_ms() - start) / 1000.0 < 4.0) {
    }
    if (kbhit())
        getch();
}

void display_win(int winner)
{
    char win[12] = "YOU ";
    if (winner == 1)
        std::strcat(win, "WIN!");
    else if (winner == 0)
        std::strcat(win, "LOSE!");
    else
        std::strcat(win, "TIE!");

    setcolor(YELLOW);
    settextstyle(EUROPEAN_FONT, HORIZ_DIR, 3);
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            outtextxy(getmaxx() / 2 - textwidth(win) / 2 + dx, 100 + dy, win);

    press_any_key();
    int color = random_below(getmaxcolor());
    do {
        color++;
        if (color > getmaxcolor())
            color = 0;
        setcolor(color);
        settextstyle(EUROPEAN_FONT, HORIZ_DIR, 3);
        outtextxy(getmaxx() / 2 - textwidth(win) / 2, 100, win);
    } while (!kbhit());
    getch();
}

void display_broke()
{
    const char* broke = "You're broke!";
    tell_message(broke, true);
    press_any_key();
    while (!kbhit()) {
        settextstyle(EUROPEAN_FONT, HORIZ_DIR, random_below(5));
        setcolor(random_below(16));
        int y = random_below(getmaxy() - textheight(broke));
        int x = random_below(getmaxx() - textwidth(broke));
        outtextxy(x, y, broke);

        setcolor(BLACK);
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 5);
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                outtextxy(getmaxx() / 2 - textwidth(broke) / 2 + dx,
                          getmaxy() / 2 - textheight(broke) / 2 + dy, broke);
    }
    getch();
}

void title_screen()
{
    const char* title = "Poker";
    const char* author = "Poker crew, 2026";  // the credit line: 16 characters
    const char* press_key = "Press any key...";

    tell_screen();
    tell_message(title);
    tell_message(author);
    tell_message(press_key);
    tell_card({2, 1});
    // The window's keys are not drawn: the words say where speech and help are.
    tell_message("Press F4 for speech on or off, F1 for the keys");
    tell_keys("Any key goes on.");
    setcolor(RED);
    cleardevice();
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
    outtextxy(getmaxx() / 2 - textwidth(title) / 2, getmaxy() / 10, title);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    outtextxy(getmaxx() / 2 - textwidth(author) / 2, getmaxy() / 10 + 2 * textheight(title),
              author);
    outtextxy(getmaxx() / 2 - textwidth(press_key) / 2, getmaxy() * 3 / 4, press_key);
    draw_card_xy(2, 1, getmaxx() / 2 - 42, getmaxy() / 2 - 82, 1);
    press_any_key();
    getch();
}
