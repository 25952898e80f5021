// Start-up, the game loop that ties menus and rounds together, and shut-down.
#include "access/round_hearing.h"
#include "access/speech.h"
#include "game.h"
#include "platform/platform.h"
#include "round/round.h"
#include "saves/saves.h"
#include "screens/screens.h"

// The games after the title and the farewell, in a function of their own: the page compiles
// each function at its first call, and the title need not wait for these.
[[gnu::noinline]] static void play_games()
{
    float money;
    int have_wilds;
    int choice;
    int exit;

    have_wilds = 0;
    // Kept: only money starts afresh with each game: the wild-card setting outlives
    // New Game and the broke screen, as it always did.
    do {
        money = 100.0f;
        hear_new_game();
        do {
            exit = 0;
            choice = menu();
            if (choice == 2)
                show_instructions();
            if (choice == 3) {
                int wilds = o_menu(have_wilds);
                if (wilds == 0 || wilds == 1) {
                    have_wilds = wilds;
                    tell_chosen(wilds != 0 ? "Set: deuces wild" : "Set: no wild cards");
                }
            }
            if (choice == 1)
                exit = load_game(money, have_wilds);
        } while (choice == 3 || choice == 2 || exit != 0);

        exit = 0;
        if (choice == -1 || choice == 4)
            exit = 1;

        while (money > 0.0f && exit == 0) {
            money = play_game(money, have_wilds);
            choice = 1;
            while ((choice == 1 || choice == 2) && money > 0.0f) {
                choice = in_game_menu();
                if (choice == 1)
                    load_game(money, have_wilds);
                if (choice == 2)
                    save_game(money, have_wilds);
                if (choice == 4 || choice == -1)
                    exit = 1;
                if (choice == 3)
                    exit = 2;
            }
        }

        if (money <= 0.0f)
            display_broke();
        if (exit == 2)
            exit = 0;
    } while (exit == 0);
    display_message("Goodbye!");
}

void poker_main()
{
    int GraphDriver = DETECT, GraphMode = 0;

    initgraph(&GraphDriver, &GraphMode, "");
    srand15(static_cast<unsigned>(time_of_day() & 0xFFFF));
    title_screen();
    play_games();
    closegraph();
}
