// Start-up and the game loop (for now: a freshly dealt table on every key).
#include "cards/cards.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "screens/screens.h"

void poker_main()
{
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    srand15(static_cast<unsigned>(time_of_day() & 0xFFFF));
    for (;;) {
        Deck deck;
        initilize_deck(deck);
        cleardevice();
        for (int i = 1; i <= 5; i++) {
            Card p = card_from_number(deal_card(deck));
            draw_card_xy(p.suit, p.value, i * 100 - 60, 15, 1);
            Card d = card_from_number(deal_card(deck));
            draw_card_xy(d.suit, d.value, i * 100 - 60, 230, 0);
        }
        if (getch() == 27)
            break;
    }
    closegraph();
}
