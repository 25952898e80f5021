// Press zones and the keys a press turns into. The game names the zones; a
// backend hands over presses and wheel notches; both meet in the key queue.
#include "access/press.h"
#include "access/access.h"
#include "access/press_run.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"

#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr int any_key_code = ' ';
constexpr int rows_code = -1;  // the zone is the arrow rows
// More than any screen names; zones past this are ignored.
constexpr int max_zones = 32;
// Presses held at once; a hand cannot make more in one wait.
constexpr int max_waiting_presses = 256;
// The bet screen takes twenty digits at most.
constexpr size_t max_bet_digits = 20;

struct zone {
    int left, top, right, bottom;
    int code;
};

zone zones[max_zones];
int zone_count = 0;
int rows_top = 0, rows_height = 1, rows_last = -1;
int cursor_row = 0;
press_typing_kind typing = press_types_nothing;
char last_bet[max_bet_digits + 1] = "";
// The bet screen's bet as typed (no trailing "0") and the money, as shown.
char typed_bet[max_bet_digits + 1] = "";
char money_shown[64] = "";

// The game asks for a key and has taken none since: the zones named are the
// screen's that waits.
bool asking = false;

// A press not landed yet (code < 0: at pixel -1 - code), or a key made after one.
std::deque<int> waiting;
int presses_held = 0;

void add_zone(int left, int top, int right, int bottom, int code)
{
    if (zone_count < max_zones)
        zones[zone_count++] = {left, top, right, bottom, code};
}

// Straight up or down from the cursor, never across the wrap.
int choose_row(int row)
{
    int from = cursor_row;
    int arrow = row > from ? KEY_DOWN : KEY_UP;
    int steps = row > from ? row - from : from - row;
    for (int i = 0; i < steps; i++) {
        push_key(KEY_EXTENDED);
        push_key(arrow);
    }
    push_key(KEY_ENTER);
    return 2 * steps + 1;
}

// The codes of the zone under (x, y) on the screen now asking.
int land(int x, int y)
{
    // The zone named last lies on top.
    for (int i = zone_count - 1; i >= 0; i--) {
        const zone& z = zones[i];
        if (x < z.left || x > z.right || y < z.top || y > z.bottom)
            continue;
        if (z.code != rows_code) {
            push_key(z.code);
            return 1;
        }
        return choose_row((y - rows_top) / rows_height);
    }
    return 0;
}

// The game reads or polls a key: what waited comes in, in the order made. A
// press lands only on an empty queue: the keys before it change the screen.
void take_waiting()
{
    while (!waiting.empty()) {
        int item = waiting.front();
        if (item < 0 && queued_keys() > 0)
            return;
        waiting.pop_front();
        if (item >= 0) {
            push_key(item);
            continue;
        }
        presses_held--;
        int pixel = -1 - item;
        land(pixel % SCREEN_WIDTH, pixel / SCREEN_WIDTH);
    }
}

// A key is always kept, as the key queue keeps every key; presses past the
// bound are not, so a flood of them in a long wait cannot grow without end.
void hold(int item)
{
    if (item >= 0) {
        waiting.push_back(item);
    } else if (presses_held < max_waiting_presses) {
        presses_held++;
        waiting.push_back(item);
    }
}

}  // namespace

void press_zone(int left, int top, int right, int bottom, int code)
{
    add_zone(left, top, right, bottom, code & 0xFF);
}

void press_any_key() { add_zone(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, any_key_code); }

void press_rows(int top, int height, int last)
{
    if (height < 1 || last < 0)
        return;
    rows_top = top;
    rows_height = height;
    rows_last = last;
    add_zone(0, top, SCREEN_WIDTH - 1, top + height * (last + 1) - 1, rows_code);
}

void press_row_at(int row) { cursor_row = row; }

void press_clear()
{
    zone_count = 0;
    rows_last = -1;
    cursor_row = 0;
    typing = press_types_nothing;
    asking = false;
}

void press_typing(press_typing_kind kind) { typing = kind; }

void press_bet_made(const char* shown)
{
    size_t n = std::strlen(shown);
    // The last "0" is the tens the screen adds; it is never typed.
    n = n > 0 ? n - 1 : 0;
    if (n > max_bet_digits)
        n = max_bet_digits;
    std::memcpy(last_bet, shown, n);
    last_bet[n] = '\0';
}

void press_bet_entry(const char* shown, const char* money)
{
    size_t n = std::strlen(shown);
    n = n > 0 ? n - 1 : 0;
    if (n > max_bet_digits)
        n = max_bet_digits;
    std::memcpy(typed_bet, shown, n);
    typed_bet[n] = '\0';
    std::strncpy(money_shown, money, sizeof money_shown - 1);
    money_shown[sizeof money_shown - 1] = '\0';
}

void press_start()
{
    press_clear();
    typed_bet[0] = '\0';
    money_shown[0] = '\0';
    waiting.clear();
    presses_held = 0;
    last_bet[0] = '\0';
}

void press_asked()
{
    asking = true;
    take_waiting();
}

void press_key_taken() { asking = false; }

int press_at(int x, int y)
{
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
        return 0;
    if (asking && waiting.empty() && queued_keys() == 0)
        return land(x, y);
    // Made while the game is busy, or behind keys that will change the
    // screen: a key typed now would be read by the next screen that asks,
    // and so is this press, on that screen's zones.
    hold(-1 - (y * SCREEN_WIDTH + x));
    return 0;
}

void press_type(int code)
{
    if (waiting.empty())
        push_key(code);
    else
        hold(code & 0xFF);
}

int presses_waiting() { return presses_held; }

int press_wheel(int notches)
{
    if (rows_last < 0 || notches == 0)
        return 0;
    int arrow = notches < 0 ? KEY_UP : KEY_DOWN;
    int n = notches < 0 ? -notches : notches;
    for (int i = 0; i < n; i++) {
        press_type(KEY_EXTENDED);
        press_type(arrow);
    }
    return 2 * n;
}

press_typing_kind press_typing_now() { return typing; }

press_screen press_screen_now()
{
    if (typing == press_types_digits)
        return press_screen::bet;
    if (typing == press_types_name)
        return press_screen::name;
    if (rows_last >= 0)
        return press_screen::menu;
    // The table while holds are chosen: a zone for each card's digit.
    int cards = 0;
    for (int i = 0; i < zone_count; i++)
        if (zones[i].code >= '1' && zones[i].code <= '5')
            cards++;
    return cards == 5 ? press_screen::hand : press_screen::other;
}

// Decimal digits plus or minus one, as text (bets run to twenty digits).
static std::string step_digits(std::string d, int step)
{
    if (d.empty())
        d = "0";
    if (step > 0) {
        int i = static_cast<int>(d.size()) - 1;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        if (i < 0)
            d.insert(d.begin(), '1');
        else
            d[i]++;
    } else {
        if (d == "0")
            return "";
        int i = static_cast<int>(d.size()) - 1;
        while (d[i] == '0')
            d[i--] = '9';
        d[i]--;
        size_t first = d.find_first_not_of('0');
        d = first == std::string::npos ? "" : d.substr(first);
    }
    return d;
}

std::vector<int> press_bet_step_codes(int steps)
{
    std::vector<int> codes;
    if (typing != press_types_digits || steps == 0)
        return codes;
    std::string now = typed_bet;
    std::string next = now;
    for (int i = 0; i < (steps > 0 ? steps : -steps); i++) {
        if (steps < 0 && next.empty())
            return codes;  // $0 already
        next = step_digits(next, steps > 0 ? 1 : -1);
    }
    if (next.size() > max_bet_digits)
        return codes;
    // The screen's own sum, digit by digit, against the money as it reads it:
    // a bet it would take back is not typed at all.
    float money = 0.0f;
    for (const char* p = money_shown; *p >= '0' && *p <= '9'; p++)
        money = money * 10.0f + static_cast<float>(*p - '0');
    float bet = 0.0f;
    for (char c : next)
        bet = (bet + static_cast<float>(c - '0')) * 10.0f;
    if (bet > money)
        return codes;
    for (size_t i = 0; i < now.size(); i++)
        codes.push_back(KEY_BACKSPACE);
    for (char c : next)
        codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

std::vector<int> press_same_bet_codes()
{
    std::vector<int> codes;
    if (last_bet[0] == '\0')
        return codes;
    for (const char* p = last_bet; *p; p++)
        codes.push_back(static_cast<unsigned char>(*p));
    codes.push_back(KEY_ENTER);
    return codes;
}
