// The bet screen: the bet typed in tens, in the 8x8 font at size 3.
#include "access/press.h"
#include "access/speech.h"
#include "platform/platform.h"
#include "round/round.h"

#include <cstring>
#include <string>

// A key the bet took and did nothing with, in words; `key` is what the bet
// made of `typed` (a digit past the money becomes a Backspace).
static void tell_bet_refusal(int typed, int key, int count_before, const char* money)
{
    bool digit = typed >= 48 && typed <= 57;
    if (typed == 48 && count_before == 0)
        tell_refused("Bets start at $10: type 1 for $10");
    else if (digit && count_before >= 20)
        tell_refused("No more digits");
    else if (digit && key == 8)
        tell_refused((std::string("You have $") + money).c_str());
    else if (typed == 13 || typed == 27)
        tell_refused("Bet at least $10");
    else if ((typed == 8 || typed == 83) && count_before == 0)
        tell_refused("No bet typed yet");
    else if (!digit && typed != 8 && typed != 83 && typed != 0)
        tell_refused("Type the bet in digits, then Enter");
}

float get_bet(float money)
{
    const char* money_caption = "Your money: $";
    const char* bet_caption = "Your bet: $";
    char bet_char[22] = "0";  // up to 20 digits and the trailing "0"
    char line_text[64];
    char digits[FLOAT_WHOLE_DIGITS_SIZE];
    float num_bet = 0.0f;
    int count = 0;

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    setcolor(WHITE);
    tell_screen();
    tell_keys(
        "Type the bet in digits, each a ten: 1 is $10. Backspace takes one back. Enter bets.");
    for (;;) {
        // Every key, even one that changes nothing, redraws the whole screen.
        cleardevice();
        press_typing(press_types_digits);
        float_whole_digits(money, digits);
        std::strcpy(line_text, money_caption);
        std::strcat(line_text, digits);
        outtextxy(50, 50, line_text);
        std::strcpy(line_text, bet_caption);
        std::strcat(line_text, bet_char);
        outtextxy(50, 150, line_text);
        tell_prompt(money_caption, digits);
        tell_prompt(bet_caption, bet_char);
        press_bet_entry(bet_char, digits);

        int key = getch();
        const int typed = key;
        const int count_before = count;
        if (key == 48 && count == 0)
            key = 0;
        if (key >= 48 && key <= 57 && count < 20) {
            bet_char[count] = static_cast<char>(key);
            bet_char[count + 1] = '0';
            bet_char[count + 2] = '\0';
            count++;
            num_bet = (num_bet + static_cast<float>(key - 48)) * 10.0f;
            // Kept: a digit that would pass the money is taken back without a word.
            if (num_bet > money)
                key = 8;
        }
        // Kept: 83 is the Delete key's second code, and so a capital S too.
        if ((key == 8 || key == 83) && count > 0) {
            num_bet = num_bet / 10.0f;
            num_bet = num_bet - f_mod(num_bet);
            count--;
            bet_char[count] = '0';
            bet_char[count + 1] = '\0';
        }
        if ((key == 13 || key == 27) && num_bet >= 10.0f) {
            press_bet_made(bet_char);
            return num_bet;
        }
        tell_bet_refusal(typed, key, count_before, digits);
    }
}
