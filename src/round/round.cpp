// One whole round: bet, deal, holds, draws, the dealer's rule, the result.
#include "round/round.h"
#include "access/press.h"
#include "access/round_hearing.h"
#include "access/speech.h"
#include "cards/hand_eval.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <cstring>

// Positions run 1 to 5, so the left edges are 40, 140, 240, 340 and 440.
static int column(int i) { return i * 100 - 60; }

// Overwrites position i with the next card off the deck, both for the first deal and for a
// replacement.
static void deal_into(Deck deck, Hand hand, int i) { hand[i] = card_from_number(deal_card(deck)); }

// The hand as the narrator is told it; face down, nothing of the cards.
static void told_cards(const Hand cards, bool face_up, told_card out[5])
{
    // Hand positions count from 1 and the narrator's array from 0, so card i goes to out[i - 1].
    for (int i = 1; i <= 5; i++)
        out[i - 1] = face_up ? told_card {cards[i].suit, cards[i].value} : told_card {};
}

static void tell_hand_of(hand_owner who, const Hand cards, bool face_up)
{
    told_card told[5];
    told_cards(cards, face_up, told);
    tell_hand(who, told);
}

// After a draw: kept[i] for card i + 1 stayed in the hand.
static void tell_draw_of(hand_owner who, const Hand cards, const int keep[6])
{
    told_card told[5];
    told_cards(cards, true, told);
    bool kept[5];
    for (int i = 1; i <= 5; i++)
        kept[i - 1] = keep[i] != 0;
    tell_draw(who, kept, told);
}

// How each rank's deciding card is said after its name.
static const decider_form decider_forms[12] = {
    decider_form::high,   decider_form::of_value, decider_form::values_high, decider_form::values,
    decider_form::high,   decider_form::high,     decider_form::values,      decider_form::values,
    decider_form::values, decider_form::high,     decider_form::none,        decider_form::none,
};

// Splits a score into its rank (the hundreds) and its deciding card (the rest): 114 gives rank 1
// and decider 14, said in the of_value form. A rank outside 0 to 11 returns the default told_hand,
// since decider_forms has only 12 entries.
static told_hand told_score(int score)
{
    told_hand h;
    int rank = score / 100;
    if (rank < 0 || rank > 11)
        return h;
    h.name = hand_name[rank];
    h.decider = score % 100;
    h.form = decider_forms[rank];
    return h;
}

static void reveal_cards(Hand cards, int y)
{
    for (int i = 1; i <= 5; i++)
        draw_card_xy(cards[i].suit, cards[i].value, column(i), y, 1);
}

// Kept: the dealer keeps pairs and better, its deuces when wild, any made straight
// or flush whole, and otherwise its one highest card.
void dealer_choice(Hand dealer, int have_wilds, int discard[6])
{
    // The rules only ever set marks and never clear one, so discard must come in zeroed. A 1 here
    // means the card stays, despite the array's name.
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
    // Reached only when no rule above kept a card, so the hand holds no two equal values. The
    // score's last two digits name the card to keep; an ace may count as 14 there while the card
    // itself has value 1, hence the second test.
    if (!any) {
        int high = score % 100;
        for (int i = 1; i <= 5; i++)
            if (dealer[i].value == high || (high == 14 && dealer[i].value == 1))
                discard[i] = 1;
    }
}

// Returns the player's money after the round. The bet is not taken out up front: money stays
// untouched until the scores are compared, and get_bet comes back only with a bet of at least 10.
float play_game(float money, int have_wilds)
{
    Deck deck;
    Hand player, dealer;
    int discard[6] = {0, 0, 0, 0, 0, 0};
    char result[40];

    cleardevice();
    initilize_deck(deck);

    float bet = get_bet(money);
    char money_digits[FLOAT_WHOLE_DIGITS_SIZE], bet_digits[FLOAT_WHOLE_DIGITS_SIZE];
    float_whole_digits(money, money_digits);
    float_whole_digits(bet, bet_digits);
    tell_screen();
    tell_stakes(money_digits, bet_digits);
    tell_keys("1 to 5 hold a card or let it go. Enter draws.");
    cleardevice();

    // Cards go out alternately, player first, so this order decides who gets which card of the
    // deck. The dealer's are drawn with a last argument of 0 and stay hidden until reveal_cards.
    for (int i = 1; i <= 5; i++) {
        deal_into(deck, player, i);
        draw_card_xy(player[i].suit, player[i].value, column(i), 15, 1);
        deal_into(deck, dealer, i);
        draw_card_xy(dealer[i].suit, dealer[i].value, column(i), 230, 0);
        discard[i] = 0;
    }
    tell_hand_of(hand_owner::player, player, true);
    tell_hand_of(hand_owner::dealer, dealer, false);
    tell_rule(have_wilds != 0 ? "Deuces wild" : "No wild cards");
    {
        told_card seen[5];
        told_cards(player, true, seen);
        hear_dealt(seen, have_wilds);
    }

    // A press on a card (or its HOLDING line) holds it; the dealer's side of
    // the table, well away from the cards, draws.
    for (int i = 1; i <= 5; i++)
        press_zone(column(i), 15, column(i) + 85, 200, '0' + i);
    // 13 is the code of Enter, so a press there ends the hold loop just as the key does.
    press_zone(0, 230, getmaxx(), getmaxy(), 13);

    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    int key;
    do {
        key = getch();
        // The digit keys start at code 48, so '3' (51) becomes card 3.
        int k = key - 48;
        if (k >= 1 && k <= 5) {
            discard[k] = !discard[k];
            // Letting a card go writes the same word in black over the white one, which wipes it
            // out; font and position must match for that.
            setcolor(discard[k] ? WHITE : BLACK);
            outtextxy(column(k), 177, "HOLDING");
            tell_hold(k, discard[k] != 0);
            hear_held(k, discard[k] != 0);
        } else if (key >= 48 && key <= 57) {
            tell_refused("Cards are 1 to 5");
        } else if (key != 13 && key != 27 && key != 0) {
            // A 0 is passed over in silence, as the first code of a key that sends two.
            tell_refused("1 to 5 hold a card or let it go; Enter draws");
        }
    } while (key != 13 && key != 27);
    press_clear();

    // The next loop clears discard for the dealer's turn, so the player's choices are copied first
    // for tell_draw_of.
    int held[6];
    for (int i = 1; i <= 5; i++)
        held[i] = discard[i];
    for (int i = 1; i <= 5; i++) {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        setcolor(BLACK);
        outtextxy(column(i), 177, "HOLDING");
        if (!discard[i]) {
            deal_into(deck, player, i);
            draw_card_xy(player[i].suit, player[i].value, column(i), 15, 1);
        }
        // dealer_choice needs every mark at zero; a hold left over from the player would keep a
        // dealer's card.
        discard[i] = 0;
    }
    tell_draw_of(hand_owner::player, player, held);
    {
        told_card drawn[5];
        told_cards(player, true, drawn);
        hear_drawn(drawn);
    }

    reveal_cards(dealer, 230);
    tell_hand_of(hand_owner::dealer, dealer, true);

    // Kept: keys pressed during the wait stay queued for the banner (never flushed).
    long start = clock_ms();
    // A busy wait: at exactly 2000 ms the test still holds, so it ends at the first reading past
    // two seconds.
    while ((clock_ms() - start) / 1000.0 <= 2.0) {
    }

    // Unmarked cards are replaced from the same deck, after the player's draws. discard is left as
    // it is afterwards, because tell_draw_of reads it as the list of kept cards.
    dealer_choice(dealer, have_wilds, discard);
    for (int i = 1; i <= 5; i++) {
        if (!discard[i]) {
            deal_into(deck, dealer, i);
            draw_card_xy(dealer[i].suit, dealer[i].value, column(i), 230, 1);
        }
    }
    tell_draw_of(hand_owner::dealer, dealer, discard);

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

    // 2 is a tie, 0 the dealer's win and 1 the player's. Scores compare as plain numbers, so rank
    // counts first and the deciding card splits equal ranks: 114 beats 109. With $100 and a bet of
    // $30, the player ends on $70, $130 or, tied, $100.
    int winner = 2;
    if (player_score < dealer_score) {
        money = money - bet;
        winner = 0;
    } else if (player_score > dealer_score) {
        money = money + bet;
        winner = 1;
    }
    // The buffer still holds the amount from before the bet, so it is filled again before the
    // result is told.
    float_whole_digits(money, money_digits);
    tell_result(told_score(player_score), told_score(dealer_score), winner, money_digits);
    hear_settled({player_score, dealer_score, winner, bet, money});
    display_win(winner);
    return money;
}
