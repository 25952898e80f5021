// The narrator: small screens drawn through the platform and the screens'
// own code, and what it says for them, how urgently, and when it cuts in.
#include "access/narrator.h"
#include "backends/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "round/round.h"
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

struct said_line {
    std::string text;
    bool assertive;
    bool interrupt;  // the first line of a batch that cuts in
};

class capture : public speech_sink {
public:
    void speak(const std::vector<utterance>& batch, bool interrupt) override
    {
        for (size_t i = 0; i < batch.size(); i++)
            lines.push_back({batch[i].text, batch[i].assertive, interrupt && i == 0});
        batches++;
    }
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

// Runs fn headless with speech going to a capture.
capture narrate(const std::string& keys, const std::function<void()>& fn)
{
    capture c;
    headless_options o;
    o.keys = keys;
    o.seed = 5;
    o.program = [&] {
        narrator_start(&c);
        fn();
    };
    headless_result r = run_headless(o);
    EXPECT_EQ(r.status, 0) << r.error;
    return c;
}

using lines = std::vector<std::string>;

// A narrator started anew, without a wait between, says nothing of what the
// last one was shown.
TEST(Narrator, AStartForgetsTheLastNarratorsScreen)
{
    capture first, second;
    headless_options o;
    o.keys = "x";
    o.seed = 5;
    o.program = [&] {
        narrator_start(&first);
        outtextxy(10, 10, "Left over");
        narrator_start(&second);
        outtextxy(10, 40, "Fresh");
        getch();
    };
    headless_result r = run_headless(o);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(second.texts(), lines {"Fresh"});
}

TEST(Narrator, CardsAreSaidRankThenSuit)
{
    struct {
        int suit, value, face_up;
        const char* words;
    } cases[] = {
        {1, 1, 1, "ace of clubs"},    {2, 2, 1, "two of spades"},
        {3, 3, 1, "three of hearts"}, {4, 4, 1, "four of diamonds"},
        {1, 5, 1, "five of clubs"},   {2, 6, 1, "six of spades"},
        {3, 7, 1, "seven of hearts"}, {4, 8, 1, "eight of diamonds"},
        {1, 9, 1, "nine of clubs"},   {2, 10, 1, "ten of spades"},
        {3, 11, 1, "jack of hearts"}, {4, 12, 1, "queen of diamonds"},
        {1, 13, 1, "king of clubs"},  {3, 13, 0, "face down"},
    };
    for (const auto& c : cases) {
        capture got = narrate("x", [&] {
            cleardevice();
            draw_card_xy(c.suit, c.value, 277, 157, c.face_up);
            getch();
        });
        // The rank labels drawn on the face are not said as texts of their own.
        EXPECT_EQ(got.texts(), lines {c.words}) << c.suit << " " << c.value;
    }
}

// A table of two rows, as the round lays it out.
void deal_table(const int top[5][2], bool face_up_bottom)
{
    cleardevice();
    for (int i = 1; i <= 5; i++) {
        draw_card_xy(top[i - 1][0], top[i - 1][1], i * 100 - 60, 15, 1);
        draw_card_xy(1, i, i * 100 - 60, 230, face_up_bottom ? 1 : 0);
    }
}

const int hand_a[5][2] = {{2, 1}, {3, 10}, {1, 2}, {4, 12}, {2, 13}};

TEST(Narrator, AHandIsSaidWholeWheneverItChanges)
{
    capture got = narrate("x x x", [&] {
        deal_table(hand_a, false);
        getch();
        // One card replaced: the whole row again, positions in order.
        draw_card_xy(4, 5, 240, 15, 1);
        getch();
        // Turned face up, then one card drawn over before the next wait: the
        // row as it stood, then as it ends.
        for (int i = 1; i <= 5; i++)
            draw_card_xy(3, i + 5, i * 100 - 60, 230, 1);
        draw_card_xy(1, 1, 440, 230, 1);
        getch();
    });
    EXPECT_EQ(got.texts(),
              (lines {"top row: ace of spades, ten of hearts, two of clubs, queen of diamonds, "
                      "king of spades",
                      "bottom row: all face down",
                      "top row: ace of spades, ten of hearts, five of diamonds, queen of diamonds, "
                      "king of spades",
                      "bottom row: six of hearts, seven of hearts, eight of hearts, nine of "
                      "hearts, ten of hearts",
                      "bottom row: six of hearts, seven of hearts, eight of hearts, nine of "
                      "hearts, ace of clubs"}));
}

TEST(Narrator, HoldingOnAndOffNamesTheCardAndTheDrawSaysOnlyTheHand)
{
    capture got = narrate("x x x x x", [&] {
        deal_table(hand_a, false);
        getch();
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        setcolor(WHITE);
        outtextxy(240, 177, "HOLDING");
        getch();
        outtextxy(440, 177, "HOLDING");
        getch();
        setcolor(BLACK);
        outtextxy(240, 177, "HOLDING");
        getch();
        // The draw: every label erased, unheld cards replaced.
        outtextxy(440, 177, "HOLDING");
        draw_card_xy(1, 3, 40, 15, 1);
        getch();
    });
    lines t = got.texts();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[2], "HOLDING card 3, two of clubs");
    EXPECT_EQ(t[3], "HOLDING card 5, king of spades");
    EXPECT_EQ(t[4], "HOLDING off card 3, two of clubs");
    EXPECT_EQ(
        t[5],
        "top row: three of clubs, ten of hearts, two of clubs, queen of diamonds, king of spades");
}

TEST(Narrator, BlackTextIsAnEraseAndNeverSaid)
{
    capture got = narrate("x x", [&] {
        cleardevice();
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        setcolor(BLUE);
        outtextxy(85, 40, "Sam");
        getch();
        setcolor(BLACK);
        outtextxy(85, 40, "Sam");
        outtextxy(85, 70, "Never shown");
        setcolor(BLUE);
        outtextxy(85, 40, "Sam");  // drawn again as it stood: nothing new
        getch();
    });
    EXPECT_EQ(got.texts(), lines {"Sam"});
}

TEST(Narrator, TheBetScreenSaysTheBetAsTyped)
{
    // $100: 1 is $10, 0 makes $100, a further 0 is refused without a word,
    // Backspace is $10 again, 5 is refused ($150).
    capture got = narrate("1 0 0 <bksp> 5 <enter>", [] { get_bet(100.0f); });
    EXPECT_EQ(got.texts(),
              (lines {"Your money: $100", "Your bet: $0", "Your bet: $10", "Your bet: $100",
                      "Your bet: $10"}));
    for (const auto& l : got.lines)
        EXPECT_FALSE(l.assertive) << l.text;
}

TEST(Narrator, TheArrowsRowIsSaidAsChosenWhenItMoves)
{
    capture got = narrate("<down><down><up>x<enter>", [] { menu(); });
    lines want {"Main Menu:",         "Start Game",        "Load Game",
                "Instructions",       "Options",           "Exit",
                "Start Game, chosen", "Load Game, chosen", "Instructions, chosen",
                "Load Game, chosen"};
    EXPECT_EQ(got.texts(), want);
    // A new screen and each move cut in; the arrow's 0 code and the x change nothing.
    ASSERT_EQ(got.lines.size(), want.size());
    EXPECT_TRUE(got.lines[0].interrupt);
    EXPECT_TRUE(got.lines[7].interrupt);
    EXPECT_EQ(got.batches, 4);
}

TEST(Narrator, TheBannerIsSaidOnceAndUrgently)
{
    capture got = narrate("<wait:200>x", [] {
        deal_table(hand_a, true);
        setcolor(RED);
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
        outtextxy(50, 177, "You have a pair");
        display_win(1);
    });
    lines t = got.texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2], "You have a pair");
    EXPECT_EQ(t[3], "YOU WIN!");
    EXPECT_FALSE(got.lines[0].assertive);  // the hands are the flow
    EXPECT_TRUE(got.lines[2].assertive);
    EXPECT_TRUE(got.lines[3].assertive);
}

TEST(Narrator, MessagesAreWholeWordsAndTheBrokeScreenIsSaidOnce)
{
    capture got = narrate("<wait:6000><wait:300>x", [] {
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        display_message("GAME SAVED!");
        display_broke();
    });
    ASSERT_EQ(got.texts(), (lines {"GAME SAVED!", "You're broke!"}));
    EXPECT_TRUE(got.lines[0].assertive);
    EXPECT_TRUE(got.lines[0].interrupt);
    EXPECT_TRUE(got.lines[1].assertive);
}

TEST(Narrator, SideBySideTextsOnARowAreOneLine)
{
    capture got = narrate("x", [] {
        cleardevice();
        settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
        setcolor(BLUE);
        outtextxy(85, 40, "Sam");
        outtextxy(445, 40, "No wilds");
        outtextxy(295, 40, "$100");
        outtextxy(85, 70, "Empty Slot");
        outtextxy(85, 100, "Empty Slot");
        outtextxy(30, 130, "\tThe object");
        getch();
    });
    EXPECT_EQ(got.texts(),
              (lines {"Sam, $100, No wilds", "Empty Slot", "Empty Slot", "The object"}));
}

// Speech lives around the picture: a whole game with it on draws the same
// pixels, reads the same keys and draws the same texts as with it off.
TEST(Narrator, SpeechChangesNothingTheGameDoes)
{
    const char* keys =
        "x <down><down><enter> x x <down><down><down><enter><down><enter> <enter> 2 <enter> 1 4 4 "
        "<enter> x <down><down><enter><enter>Ann<enter> x <down><enter><enter> x <esc>";
    std::string transcripts[2];
    std::vector<unsigned char> pixels[2];
    for (int on = 0; on < 2; on++) {
        std::ostringstream t, s;
        headless_options o;
        o.keys = keys;
        o.seed = 11;
        o.transcript = &t;
        o.speech = on ? &s : nullptr;
        char dir[] = "/tmp/poker-speech-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        std::string old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        run_headless(o);
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
        transcripts[on] = t.str();
        pixels[on].assign(framebuffer(), framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
        if (on) {
            EXPECT_NE(s.str().find("GAME LOADED!"), std::string::npos);
        }
    }
    EXPECT_EQ(transcripts[0], transcripts[1]);
    EXPECT_TRUE(pixels[0] == pixels[1]);
}

}  // namespace
