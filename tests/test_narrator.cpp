// The narrator: what the screens tell it, directly or through the screens'
// own code, and what it says for them, how urgently, and when it cuts in.
#include "access/narrator.h"
#include "access/speech.h"
#include "backends/headless/headless.h"
#include "harness.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "round/round.h"
#include "saves/save_files.h"
#include "saves/saves.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One utterance copied out of its batch. The copy outlives the call to speak, so a test can look
// at text, urgency and cutting in once the whole run is over.
struct said_line {
    std::string text;
    bool assertive;
    bool interrupt;  // the first line of a batch that cuts in
};

// A sink that records instead of speaking. Lines from successive batches are appended to one flat
// list in the order they came, and batches counts the calls, so a test can tell one long batch
// from several short ones.
class capture : public speech_sink {
public:
    void speak(const std::vector<utterance>& batch, bool interrupt) override
    {
        // The interrupt flag belongs to the batch as a whole, but it is stored on the first line
        // alone: a batch of three that cuts in is kept as true, false, false. A set flag therefore
        // marks where such a batch begins in the flat list.
        for (size_t i = 0; i < batch.size(); i++)
            lines.push_back({batch[i].text, batch[i].assertive, interrupt && i == 0});
        batches++;
    }
    // Drops urgency and batch borders, for the tests that compare words and their order only.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(l.text);
        return out;
    }
    std::vector<said_line> lines;
    int batches = 0;
};

// Runs fn headless with speech going to a capture, at verbosity level.
capture narrate(const std::string& keys, const std::function<void()>& fn,
                narration_level level = narration_level::normal)
{
    capture c;
    headless_options o;
    o.keys = keys;
    o.seed = 5;
    o.program = [&] {
        narrator_start(&c);
        narrator_set_level(level, false);
        fn();
    };
    headless_result r = run_headless(o);
    EXPECT_EQ(r.status, 0) << r.error;
    return c;
}

using lines = std::vector<std::string>;

// A narrator started anew, without a wait between, says nothing of what the
// last one was told.
TEST(Narrator, AStartForgetsTheLastNarratorsScreen)
{
    capture first, second;
    headless_options o;
    o.keys = "x";
    o.seed = 5;
    o.program = [&] {
        narrator_start(&first);
        // Told but not yet spoken: with no getch before the second start, this line is still
        // pending when the narrator is started anew.
        tell_message("Left over");
        narrator_start(&second);
        tell_message("Fresh");
        getch();
    };
    headless_result r = run_headless(o);
    ASSERT_EQ(r.status, 0) << r.error;
    // Neither start may flush the pending line: it must reach neither the old sink nor, by the
    // next check, the new one.
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(second.texts(), lines {"Fresh"});
}

TEST(Narrator, CardsAreSaidRankThenSuit)
{
    // A told_card is suit first, then value: {2, 1} is the ace of spades. Suits run 1 to 4 and
    // values 1 to 13. The last three cases are the edges: value 0 is a card lying face down, while
    // suit 5 or value 14 is out of range and gets the neutral "a card".
    struct {
        told_card card;
        const char* words;
    } cases[] = {
        {{1, 1}, "ace of clubs"},     {{2, 2}, "two of spades"},     {{3, 3}, "three of hearts"},
        {{4, 4}, "four of diamonds"}, {{1, 5}, "five of clubs"},     {{2, 6}, "six of spades"},
        {{3, 7}, "seven of hearts"},  {{4, 8}, "eight of diamonds"}, {{1, 9}, "nine of clubs"},
        {{2, 10}, "ten of spades"},   {{3, 11}, "jack of hearts"},   {{4, 12}, "queen of diamonds"},
        {{1, 13}, "king of clubs"},   {{3, 0}, "face down"},         {{5, 3}, "a card"},
        {{2, 14}, "a card"},
    };
    for (const auto& c : cases) {
        // Each case gets a run of its own, so no line from an earlier card can affect what is
        // said. The single x answers the getch, which is the wait during which the telling is
        // spoken.
        capture got = narrate("x", [&] {
            tell_screen();
            tell_card(c.card);
            getch();
        });
        EXPECT_EQ(got.texts(), lines {c.words}) << c.card.suit << " " << c.card.value;
    }
}

// Five different ranks, so a spoken rank tells which position it came from. Tests count positions
// from 1: card 3 is hand_a[2], the two of clubs.
const told_card hand_a[5] = {{2, 1}, {3, 10}, {1, 2}, {4, 12}, {2, 13}};
// Empty braces zero every card, and value 0 means face down.
const told_card backs[5] = {};

// Contains want in order, other lines between allowed.
bool said_in_order(const lines& got, const lines& want)
{
    // k is the index of the next line still wanted and moves only on a match, so one spoken line
    // can satisfy only one wanted line. A line wanted twice must be said twice, and an empty want
    // is met by anything.
    size_t k = 0;
    for (const std::string& g : got)
        if (k < want.size() && g == want[k])
            k++;
    return k == want.size();
}

// Puts each line on a row of its own for failure messages.
std::string joined(const lines& l)
{
    std::string s;
    for (const std::string& x : l)
        s += "\n  " + x;
    return s;
}

// Three waits, so three moments of speech: the deal, the player's draw, and the dealer's cards
// turned up together with the dealer's draw.
TEST(Narrator, HandsAreSaidByOwnerAndTheDrawSaysWhatIsNew)
{
    capture got = narrate("x x x", [&] {
        tell_screen();
        tell_hand(hand_owner::player, hand_a);
        tell_hand(hand_owner::dealer, backs);
        getch();
        // The kept flags and the new hand must agree by position: 0, 3 and 4 repeat hand_a and are
        // flagged kept, so the cards at 1 and 2 are the ones named as drawn.
        told_card drawn[5] = {hand_a[0], {1, 11}, {4, 5}, hand_a[3], hand_a[4]};
        const bool kept[5] = {true, false, false, true, true};
        tell_draw(hand_owner::player, kept, drawn);
        getch();
        told_card dealer[5] = {{3, 9}, {1, 9}, {2, 4}, {3, 13}, {4, 6}};
        tell_hand(hand_owner::dealer, dealer);
        // Positions 0 and 1 hold the two nines, which is what lets the narrator call the kept
        // cards "the pair of nines".
        const bool pair_kept[5] = {true, true, false, false, false};
        told_card after[5] = {{3, 9}, {1, 9}, {2, 3}, {3, 12}, {4, 1}};
        tell_draw(hand_owner::dealer, pair_kept, after);
        getch();
    });
    // Five backs shrink to one "face down". The player's draw is followed by the whole new hand,
    // while the dealer's draw is not followed by a hand line.
    EXPECT_EQ(got.texts(),
              (lines {"Your hand: ace of spades, ten of hearts, two of clubs, queen of diamonds, "
                      "king of spades",
                      "Dealer's hand: face down", "You drew two: jack of clubs, five of diamonds",
                      "Your hand: ace of spades, jack of clubs, five of diamonds, queen of "
                      "diamonds, king of spades",
                      "Dealer's hand: nine of hearts, nine of clubs, four of spades, king of "
                      "hearts, six of diamonds",
                      "Dealer keeps the pair of nines and draws three: three of spades, queen of "
                      "hearts, ace of diamonds"}));
    for (const auto& l : got.lines)
        EXPECT_FALSE(l.assertive) << l.text;  // the hands are the flow
}

TEST(Narrator, TheDrawsWords)
{
    // Kept cards by value (values as cards are told, 1..13), what was drawn.
    struct {
        hand_owner who;
        // kept[i] true means cards[i] was held; false means cards[i] is the new card in that
        // place. For example, sevens at 0, 2 and 4 and a two at 3 are kept, giving "three sevens
        // and the two", and the nine at 1 is the one drawn.
        bool kept[5];
        told_card cards[5];
        const char* words;
    } cases[] = {
        {hand_owner::player,
         {true, true, true, true, true},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
         "You drew no cards"},
        {hand_owner::player,
         {false, true, true, true, true},
         {{2, 12}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
         "You drew one: queen of spades"},
        {hand_owner::dealer,
         {true, true, true, true, true},
         {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
         "Dealer keeps all five"},
        {hand_owner::dealer,
         {false, false, false, true, false},
         {{1, 2}, {1, 3}, {1, 4}, {3, 1}, {1, 6}},
         "Dealer keeps the ace and draws four: two of clubs, three of clubs, four of clubs, six "
         "of clubs"},
        {hand_owner::dealer,
         {true, false, true, true, true},
         {{1, 7}, {2, 9}, {3, 7}, {4, 2}, {2, 7}},
         "Dealer keeps three sevens and the two and draws one: nine of spades"},
        {hand_owner::dealer,
         {true, true, false, true, true},
         {{1, 8}, {2, 8}, {3, 5}, {4, 11}, {2, 11}},
         "Dealer keeps the pair of eights and the pair of jacks and draws one: five of hearts"},
    };
    for (const auto& c : cases) {
        capture got = narrate("x", [&] {
            tell_screen();
            tell_draw(c.who, c.kept, c.cards);
            getch();
        });
        // Stops before indexing an empty list. Only the first line is compared, because a player's
        // draw may be followed by the full hand.
        ASSERT_FALSE(got.texts().empty());
        EXPECT_EQ(got.texts()[0], c.words);
    }
}

TEST(Narrator, TheResultSaysTheRanksWhatItCostAndTheMoney)
{
    struct {
        // A told_hand carries the rank's words, a value and the form that joins them: of_value
        // gives "of tens", high "king high", values_high "aces high", values "threes", and none
        // leaves the value out. The ace is 14 here, whereas a told_card has it as 1 and treats 14
        // as out of range.
        told_hand player, dealer;
        // 1 when the player wins, 0 when the dealer does, 2 for a tie.
        int winner;
        const char* bet;
        // The total once the bet is settled, for example 100 plus a bet of 20 is 120. It is passed
        // ready made, as digits.
        const char* money;
        lines want;
    } cases[] = {
        {{"a pair", 10, decider_form::of_value},
         {"nothing", 13, decider_form::high},
         1,
         "20",
         "120",
         {"You have a pair of tens", "Dealer has nothing, king high",
          "You win $20. You have $120."}},
        {{"two pair", 14, decider_form::values_high},
         {"a full house", 3, decider_form::values},
         0,
         "10",
         "90",
         {"You have two pair, aces high", "Dealer has a full house, threes",
          "You lose $10. You have $90."}},
        {{"a flush", 12, decider_form::high},
         {"a flush", 12, decider_form::high},
         2,
         "50",
         "100",
         {"You have a flush, queen high", "Dealer has a flush, queen high",
          "A tie. You have $100."}},
        {{"an Oklahoma", 9, decider_form::none},
         {"three of a kind", 2, decider_form::values},
         1,
         "10",
         "110",
         {"You have an Oklahoma", "Dealer has three of a kind, twos",
          "You win $10. You have $110."}},
    };
    for (const auto& c : cases) {
        capture got = narrate("x", [&] {
            tell_screen();
            // tell_result is not given the bet, so the amount in "You win $20" has to come from
            // the stakes told before it. The stakes themselves add no line here.
            tell_stakes("100", c.bet);
            tell_result(c.player, c.dealer, c.winner, c.money);
            getch();
        });
        EXPECT_EQ(got.texts(), c.want);
        // Unlike the hands and the bet, every line of a result is assertive.
        for (const auto& l : got.lines)
            EXPECT_TRUE(l.assertive) << l.text;
    }
}

TEST(Narrator, HoldingOnAndOffNamesTheCard)
{
    capture got = narrate("x x x x", [&] {
        tell_screen();
        // The hand has to be told before any hold: tell_hold passes only a position, and the
        // card's name is looked up in the hand told last.
        tell_hand(hand_owner::player, hand_a);
        tell_hand(hand_owner::dealer, backs);
        getch();
        tell_hold(3, true);
        getch();
        tell_hold(5, true);
        getch();
        tell_hold(3, false);
        getch();
    });
    lines t = got.texts();
    // Two lines for the hands and one for each of the three holds. The fatal check also guards the
    // indexing below.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2], "Holding card 3, two of clubs");
    EXPECT_EQ(t[3], "Holding card 5, king of spades");
    EXPECT_EQ(t[4], "Not holding card 3, two of clubs");
}

TEST(Narrator, TheBetScreenSaysTheBetAsTyped)
{
    // $100: 1 is $10, 0 makes $100, a further 0 is refused ($1000 is past
    // the money), Backspace is $10 again, 5 is refused ($150).
    capture got = narrate("1 0 0 <bksp> 5 <enter>", [] { get_bet(100.0f); });
    EXPECT_EQ(got.texts(),
              (lines {"Your money: $100", "Your bet: $0", "Your bet: $10", "Your bet: $100",
                      "You have $100", "Your bet: $10", "You have $100"}));
    // The refusals are urgent and cut in; the bet as typed is not.
    for (const auto& l : got.lines)
        EXPECT_EQ(l.assertive, l.text == "You have $100") << l.text;
}

TEST(Narrator, TheArrowSaysItsItemAndPlaceWhenItMoves)
{
    // Keys typed one at a time (each wait lets the game wait with none
    // queued): every stop of the arrow is said.
    capture got = narrate("<down><wait:100><down><wait:100><up><wait:100>x<enter>", [] { menu(); });
    lines want {"Main Menu:",        "Start Game, 1 of 5",
                "Load Game, 2 of 5", "Instructions, 3 of 5",
                "Load Game, 2 of 5", "Up and Down move the arrow; Enter chooses; Esc goes back"};
    EXPECT_EQ(got.texts(), want);
    // A new screen and each move cut in; the arrow's 0 code and the Enter say
    // nothing, the x is refused in words.
    ASSERT_EQ(got.lines.size(), want.size());
    EXPECT_TRUE(got.lines[0].interrupt);
    EXPECT_TRUE(got.lines[2].interrupt);
    EXPECT_TRUE(got.lines[5].interrupt);
    EXPECT_EQ(got.batches, 5);
    // Round the wrap, and Esc leaves without a word.
    capture wrap = narrate("<up><esc>", [] { in_game_menu(); });
    EXPECT_EQ(wrap.texts().back(), "Exit, 5 of 5");
}

// Keys already queued (typed ahead, or the arrow steps of one press on a
// row) move the arrow on before it could be heard: only where it stops is
// said, once, and a choice that leaves the screen is said ahead of the next.
TEST(Narrator, AnArrowMovedByQueuedKeysIsSaidWhereItStops)
{
    struct {
        const char* keys;
        std::function<void()> show;
        lines want;  // after the screen's own lines
    } cases[] = {
        {"<down><down><up>x<enter>",
         [] { menu(); },
         {"Start Game, 1 of 5", "Load Game, 2 of 5",
          "Up and Down move the arrow; Enter chooses; Esc goes back"}},
        // Back where it started: nothing new, and nothing twice.
        {"<down><up><enter>", [] { menu(); }, {"Start Game, 1 of 5"}},
        // Options chosen from the main menu: its place, then the options.
        {"<down><down><down><enter>x<esc>",
         [] {
             if (menu() == 3)
                 o_menu(0);
         },
         {"Start Game, 1 of 5", "Options, 4 of 5", "Options Menu:", "No Wilds, 1 of 2",
          "Up and Down move the arrow; Enter chooses; Esc goes back"}},
    };
    for (const auto& c : cases) {
        capture got = narrate(c.keys, c.show);
        lines t = got.texts();
        ASSERT_GE(t.size(), 1 + c.want.size()) << c.keys << ": " << joined(t);
        EXPECT_EQ(lines(t.begin() + 1, t.end()), c.want) << c.keys;
        EXPECT_EQ(t.front(), "Main Menu:");
    }
}

// Each screen, drawn by its own code, and lines it must say, in order.
TEST(Narrator, ScreensAndTheirWords)
{
    struct {
        const char* screen;
        const char* keys;
        std::function<void()> show;
        lines want;
    } cases[] = {
        {"title",
         "x",
         [] { title_screen(); },
         {"Poker", "Poker crew, 2026", "Press any key...", "ace of spades"}},
        {"options", "<enter>", [] { o_menu(1); }, {"Options Menu:", "Deuces wilds, 2 of 2"}},
        {"options off the list",
         "<down><enter>",
         [] { o_menu(7); },
         // The first code brings the arrow onto the list, the Down moves it on.
         {"Options Menu:", "Deuces wilds, 2 of 2"}},
        {"instructions",
         "x x",
         [] { show_instructions(); },
         {"Instructions:", "The object of poker is to get a higher \"hand\" than the dealer.",
          "You are initially dealt five cards, and must choose which cards to keep, and which "
          "to discard.",
          "Each number corresponds to a card in your hand.",
          "Otherwise, the bet is docked from your total money.",
          "Instructions:", "The order of winning hands from best to worst is:",
          "Oklahoma, Royal flush, Straight flush, Five of a kind, Four of a kind, Flush, "
          "Straight, Three of a kind, Two pair, One pair."}},
        {"message",
         "<wait:6000>",
         [] { display_message("GAME LOADED!"); },
         {"GAME LOADED!", "Press any key"}},
    };
    for (const auto& c : cases) {
        capture got = narrate(c.keys, c.show);
        EXPECT_TRUE(said_in_order(got.texts(), c.want)) << c.screen << ":" << joined(got.texts());
        for (const std::string& t : got.texts())
            EXPECT_EQ(t.find("Dueces"), std::string::npos) << c.screen;
    }
}

// The tests that read or write save files share the harness's fixture, apart from the plain TEST
// cases that need no files.
class NarratorFiles : public temp_dir_test {};

TEST_F(NarratorFiles, NoSavedGamesIsSaid)
{
    float money = 100.0f;
    int wilds = 0;
    capture got = narrate("x", [&] { load_game(money, wilds); });
    // The comparison is exact, so with nothing to list no slot heading may be said before the
    // message.
    EXPECT_EQ(got.texts(), lines {"There are no saved games!"});
}

// The name editor says each letter, "space", what is left after a deletion
// and "empty"; what it says is trimmed, what it saves is not.
TEST_F(NarratorFiles, TheNameEditorSaysEachKey)
{
    capture got = narrate("<enter>B<space><bksp><bksp><bksp>Bob<space><enter><wait:6000>",
                          [] { save_game(100.0f, 1); });
    EXPECT_EQ(got.texts(),
              (lines {"Select slot:", "Empty Slot, 1 of 1", "$100, Deuces wild", "Name: empty", "B",
                      "space", "B", "empty", "The name is empty", "B", "o", "b", "space",
                      "GAME SAVED!", "Press any key"}));
    char name[save_name_size];
    int wilds = 0;
    float money = 0.0f;
    ASSERT_TRUE(read_game_file("game0.sve", name, wilds, money));
    EXPECT_STREQ(name, "Bob ");
    capture slots = narrate("<enter>", [] { slot_menu(0); });
    EXPECT_EQ(slots.texts(), (lines {"Select slot:", "Bob, $100, Deuces wild, 1 of 1"}));
}

// The key that says it all again: the whole table (the dealer's cards face
// down as they lie), or the screen with its arrow; cutting in, at once.
TEST(Narrator, SayItAllAgain)
{
    capture table = narrate("<say-again>x", [&] {
        tell_screen();
        tell_stakes("100", "10");
        tell_hand(hand_owner::player, hand_a);
        tell_hand(hand_owner::dealer, backs);
        tell_hold(2, true);
        tell_hold(4, true);
        getch();
    });
    lines t = table.texts();
    // Four lines from the first telling, then four from the repeat, which starts at index 4.
    ASSERT_EQ(t.size(), 8u);
    // The repeat describes the table as it stands and not as it was told: the two holds become one
    // line right after the player's hand, and the stakes, told first, come last.
    EXPECT_EQ(lines(t.begin() + 4, t.end()),
              (lines {"Your hand: ace of spades, ten of hearts, two of clubs, queen of diamonds, "
                      "king of spades",
                      "Holding cards 2 and 4", "Dealer's hand: face down",
                      "Your money: $100. Your bet: $10."}));
    EXPECT_TRUE(table.lines[4].interrupt);

    // The repeat must give the arrow's place after the move, 2 of 2, and not the one it had when
    // the screen opened.
    capture after = narrate("<down><say-again><enter>", [] { o_menu(0); });
    lines a = after.texts();
    // Guards the end() - 4 below. Just the last four lines are compared, since the opening lines
    // are covered by other tests.
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(lines(a.end() - 4, a.end()),
              (lines {"Options Menu:", "No Wilds", "Deuces wilds", "Deuces wilds, 2 of 2"}));
}

TEST(Narrator, NothingIsSaidTwiceInARowButListsKeepTheirItems)
{
    capture got = narrate(
        "x x",
        [] {
            tell_screen();
            tell_message("Select slot:");
            tell_message("Select slot:");
            tell_item("Empty Slot");
            tell_item("Empty Slot");
            getch();
            tell_message("Empty Slot");
            getch();
        },
        narration_level::full);
    EXPECT_EQ(got.texts(), (lines {"Select slot:", "Empty Slot", "Empty Slot"}));
}

TEST(Narrator, TheBannerAddsNothingToTheResult)
{
    capture got = narrate("<wait:200>x", [] {
        tell_screen();
        tell_stakes("100", "10");
        tell_result({"a pair", 10, decider_form::of_value}, {"nothing", 13, decider_form::high}, 1,
                    "110");
        // The result has already said who won, so showing the banner for the same winner must not
        // produce a fourth line.
        display_win(1);
    });
    EXPECT_EQ(got.texts(),
              (lines {"You have a pair of tens", "Dealer has nothing, king high",
                      "You win $10. You have $110."}));
}

TEST(Narrator, MessagesAreWholeWordsAndTheBrokeScreenIsSaidOnce)
{
    capture got = narrate("<wait:6000><wait:300>x", [] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        display_message("GAME SAVED!");
        display_broke();
    });
    ASSERT_EQ(got.texts(), (lines {"GAME SAVED!", "Press any key", "You're broke!"}));
    EXPECT_TRUE(got.lines[0].assertive);
    EXPECT_TRUE(got.lines[0].interrupt);
    EXPECT_TRUE(got.lines[2].assertive);
}

TEST(Narrator, AnItemsPartsAreOneLineTrimmed)
{
    capture got = narrate(
        "x",
        [] {
            tell_screen();
            tell_item("Sam  ", "$100", "No wilds");
            tell_item("", "$10", "Dueces wild");
            tell_message("\tThe object");
            getch();
        },
        narration_level::full);
    EXPECT_EQ(got.texts(), (lines {"Sam, $100, No wilds", "$10, Deuces wild", "The object"}));
}

// Speech lives around the picture: a whole game with it on draws the same
// pixels, reads the same keys and draws the same texts as with it off.
TEST(Narrator, SpeechChangesNothingTheGameDoes)
{
    // The script walks through the instructions and the options, plays a round in which card 4 is
    // held and let go again, saves under the name Ann and loads that game, so speech is tried on
    // many kinds of screen.
    const char* keys =
        "x <down><down><enter> x x <down><down><down><enter><down><enter> <enter> 2 <enter> 1 4 4 "
        "<enter> x <down><down><enter><enter>Ann<enter> x <down><enter><enter> x <esc>";
    std::string transcripts[2];
    std::vector<unsigned char> pixels[2];
    for (int on = 0; on < 2; on++) {
        // Speech and transcript go to separate streams, so spoken lines cannot themselves make the
        // transcripts differ.
        std::ostringstream t, s;
        headless_options o;
        o.keys = keys;
        // Both runs need the same seed, or the deals would differ and the comparison would mean
        // nothing.
        o.seed = 11;
        o.transcript = &t;
        o.speech = on ? &s : nullptr;
        // Each run gets an empty folder: a save left by the first would change the slot list seen
        // by the second. mkdtemp writes the final name into this array, so it is set up afresh on
        // each pass.
        char dir[] = "/tmp/poker-speech-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        std::string old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        run_headless(o);
        // Leaves the temporary folder before it is removed, and puts relative paths back for
        // whatever runs next.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
        transcripts[on] = t.str();
        // The picture is copied now because the next run draws its own into the framebuffer.
        pixels[on].assign(framebuffer(), framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
        if (on) {
            // Shows that speech really was on and that the script got as far as the load. Without
            // this, two equally silent or equally short runs would also compare equal.
            EXPECT_NE(s.str().find("GAME LOADED!"), std::string::npos);
        }
    }
    EXPECT_EQ(transcripts[0], transcripts[1]);
    // Compared as a plain bool, so a mismatch does not print pixel values into the test log.
    EXPECT_TRUE(pixels[0] == pixels[1]);
}

}  // namespace
