// One whole round: bet, deal, holds, draws, the dealer's rule, the result.
#include "round/round.h"
#include "access/press.h"
#include "cards/hand_eval.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <cstring>

static int column(int i) { return i * 100 - 60; }

static void deal_into(Deck deck, Hand hand, int i) { hand[i] = card_from_number(deal_card(deck)); }

static void reveal_cards(Hand cards, int y)
{
    for (int i = 1; i <= 5; i++)
        draw_card_xy(cards[i].suit, cards[i].value, column(i), y, 1);
}

// Kept: the dealer keeps pairs and better, its deuces when wild, any made straight
// or flush whole, and otherwise its one highest card.
void dealer_choice(Hand dealer, int have_wilds, int discard[6])
{
    for (int i = 1; i <= 5; i++)
        for (int j = 1; j <= 5; j++)
            if (j != i && dealer[j].value == dealer[i].value)
                discard[i] = 1;
    if (have_wilds != 0)
        for (int i = 1; i <= 5; i++)
            if (dealer[i].value == 2)
                discard[i] = 1;
    int score = determine_hand(dealer, have_wilds);
    int rank = score / 100;
    if (rank == straight || rank == flush_hand || rank == straight_flush || rank == royal_flush)
        for (int i = 1; i <= 5; i++)
            discard[i] = 1;
    int any = 0;
    for (int i = 1; i <= 5; i++)
        any |= discard[i];
    if (!any) {
        int high = score % 100;
        for (int i = 1; i <= 5; i++)
            if (dealer[i].value == high || (high == 14 && dealer[i].value == 1))
                discard[i] = 1;
    }
}

float play_game(float money, int have_wilds)
{
    Deck deck;
    Hand player, dealer;
    int discard[6] = {0, 0, 0, 0, 0, 0};
    char result[40];

    cleardevice();
    initilize_deck(deck);

    float bet = get_bet(money);
    cleardevice();

    for (int i = 1; i <= 5; i++) {
        deal_into(deck, player, i);
        draw_card_xy(player[i].suit, player[i].value, column(i), 15, 1);
        deal_into(deck, dealer, i);
        draw_card_xy(dealer[i].suit, dealer[i].value, column(i), 230, 0);
        discard[i] = 0;
    }

    // A press on a card (or its HOLDING line) holds it; the dealer's side of
    // the table, well away from the cards, draws.
    for (int i = 1; i <= 5; i++)
        press_zone(column(i), 15, column(i) + 85, 200, '0' + i);
    press_zone(0, 230, getmaxx(), getmaxy(), 13);

    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    int key;
    do {
        key = getch();
        int k = key - 48;
        if (k >= 1 && k <= 5) {
            discard[k] = !discard[k];
            setcolor(discard[k] ? WHITE : BLACK);
            outtextxy(column(k), 177, "HOLDING");
        }
    } while (key != 13 && key != 27);
    press_clear();

    for (int i = 1; i <= 5; i++) {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        setcolor(BLACK);
        outtextxy(column(i), 177, "HOLDING");
        if (!discard[i]) {
            deal_into(deck, player, i);
            draw_card_xy(player[i].suit, player[i].value, column(i), 15, 1);
        }
        discard[i] = 0;
    }

    reveal_cards(dealer, 230);

    // Kept: keys pressed during the wait stay queued for the banner (never flushed).
    long start = clock_ms();
    while ((clock_ms() - start) / 1000.0 <= 2.0) {
    }

    dealer_choice(dealer, have_wilds, discard);
    for (int i = 1; i <= 5; i++) {
        if (!discard[i]) {
            deal_into(deck, dealer, i);
            draw_card_xy(dealer[i].suit, dealer[i].value, column(i), 230, 1);
        }
    }

    setcolor(RED);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    int player_score = determine_hand(player, have_wilds);
    std::strcpy(result, "You have ");
    std::strcat(result, hand_name[player_score / 100]);
    outtextxy(50, 177, result);
    int dealer_score = determine_hand(dealer, have_wilds);
    std::strcpy(result, "I have ");
    std::strcat(result, hand_name[dealer_score / 100]);
    outtextxy(50, 392, result);

    if (player_score < dealer_score) {
        money = money - bet;
        display_win(0);
    } else if (player_score > dealer_score) {
        money = money + bet;
        display_win(1);
    } else {
        display_win(2);
    }
    return money;
}
