// Reading and writing "master.sve" and the game files, the hand-written money
// parser, and the money and wild-card texts the slot chooser shows.
#include "saves/save_files.h"
#include "saves/saves.h"

#include "platform/platform.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const directory_name = "master.sve";

// Beyond these no line of a real file goes; they keep every sum within a
// 32-bit long.
constexpr long scale_limit = 1000000000L;
constexpr long exponent_limit = 100000000L;
// strtod gives 0 or infinity long before this.
constexpr long text_exponent_limit = 100000L;
// From 2^24 up a float no longer holds every whole number, so sums of tens drift.
constexpr float drift_start = 16777216.0f;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int clamp_to_int(long v)
{
    // A wild-card line of 40 digits saturates instead of overflowing.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void slot_file_name(int slot, char* out)
{
    char digits[21];
    int_to_text(slot, digits);
    std::snprintf(out, slot_file_name_size, "game%s.sve", digits);
}

int read_directory(text_in& in)
{
    // Kept: only one character is taken, so a line of 12 reads as 1.
    char first[2];
    text_read_field(in, first, 1);
    text_skip_line(in, 80);
    return clamp_to_int(text_to_long(first));
}

int number_saved()
{
    text_in in;
    if (!text_open_read(in, directory_name))
        return -1;
    int n = read_directory(in);
    text_close(in);
    return n;
}

// Reads one character at a time, so the money parser works the same on a
// file line and on a text in memory.
constexpr int money_kept_digits = 80;  // significant digits the money parser keeps

struct money_scan {
    int stage;  // 0 sign, 1 whole digits, 2 fraction digits, 3 exponent sign, 4 exponent digits
    bool negative, any_digit, exponent_negative, exponent_digit;
    int kept;
    char digits[money_kept_digits];
    long scale;     // powers of ten the kept digits are shifted by
    long exponent;  // the written exponent, saturated
};

static void money_scan_start(money_scan& s)
{
    s.stage = 0;
    s.negative = s.any_digit = s.exponent_negative = s.exponent_digit = false;
    s.kept = 0;
    s.scale = 0;
    s.exponent = 0;
}

// Digits go into a bounded buffer: leading zeros are dropped and digits past
// the buffer only move the decimal point, so any length of line reads safely.
static void keep_digit(money_scan& s, int c, bool fraction)
{
    s.any_digit = true;
    if (s.kept == 0 && c == '0') {
        if (fraction && s.scale > -scale_limit)
            s.scale--;
        return;
    }
    if (s.kept < money_kept_digits) {
        s.digits[s.kept++] = static_cast<char>(c);
        if (fraction && s.scale > -scale_limit)
            s.scale--;
    } else if (!fraction && s.scale < scale_limit) {
        s.scale++;
    }
}

static bool money_scan_take(money_scan& s, int c)
{
    switch (s.stage) {
    case 0:
        s.stage = 1;
        if (c == '+' || c == '-') {
            s.negative = c == '-';
            return true;
        }
        [[fallthrough]];
    case 1:
        if (is_digit(c)) {
            keep_digit(s, c, false);
            return true;
        }
        if (c == '.') {
            s.stage = 2;
            return true;
        }
        break;
    case 2:
        if (is_digit(c)) {
            keep_digit(s, c, true);
            return true;
        }
        break;
    case 3:
        if (c == '+' || c == '-') {
            s.exponent_negative = c == '-';
            s.stage = 4;
            return true;
        }
        [[fallthrough]];
    case 4:
        s.stage = 4;
        if (is_digit(c)) {
            s.exponent_digit = true;
            if (s.exponent < exponent_limit)
                s.exponent = s.exponent * 10 + (c - '0');
            return true;
        }
        return false;
    default:
        return false;
    }
    // An exponent only after a digit: "e5" alone is no number.
    if ((c == 'e' || c == 'E') && s.any_digit) {
        s.stage = 3;
        return true;
    }
    s.stage = 5;
    return false;
}

static bool money_scan_finish(const money_scan& s, float& money)
{
    if (!s.any_digit)
        return false;
    // "1e" reads as 1: an exponent without digits counts for nothing. Only
    // the money follows on its line, so the characters taken for it are
    // never read by anything else.
    long exponent = s.exponent_digit ? (s.exponent_negative ? -s.exponent : s.exponent) : 0;
    long power = s.scale + exponent;
    if (power > text_exponent_limit)
        power = text_exponent_limit;
    if (power < -text_exponent_limit)
        power = -text_exponent_limit;

    char text[money_kept_digits + 16];
    int n = 0;
    if (s.negative)
        text[n++] = '-';
    if (s.kept == 0)
        text[n++] = '0';
    for (int i = 0; i < s.kept; i++)
        text[n++] = s.digits[i];
    std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "e%ld", power);

    double d = std::strtod(text, nullptr);
    // Beyond the float range: the largest float of that sign.
    if (d > FLT_MAX)
        money = FLT_MAX;
    else if (d < -FLT_MAX)
        money = -FLT_MAX;
    else
        money = static_cast<float>(d);
    return true;
}

bool parse_money(text_in& in, float& money)
{
    money_scan s;
    money_scan_start(s);
    for (;;) {
        int c = text_peek(in);
        if (c == -1 || !money_scan_take(s, c))
            break;
        text_getc(in);
    }
    return money_scan_finish(s, money);
}

bool parse_money_text(const char* text, float& money)
{
    money_scan s;
    money_scan_start(s);
    while (*text && money_scan_take(s, static_cast<unsigned char>(*text)))
        text++;
    return money_scan_finish(s, money);
}

void read_game(text_in& in, char* name, int& have_wilds, float& money)
{
    // Kept: a name line longer than 24 + 80 characters runs on into the wild-card
    // read, as the old bounded reads did.
    text_read_field(in, name, save_name_size - 1);
    text_skip_line(in, 80);

    char wilds[save_name_size];
    text_read_field(in, wilds, save_name_size - 1);
    text_skip_line(in, 80);
    have_wilds = clamp_to_int(text_to_long(wilds));

    // No white space skipped; no digit leaves money as it was.
    parse_money(in, money);
}

bool read_game_file(const char* file_name, char* name, int& have_wilds, float& money)
{
    text_in in;
    if (!text_open_read(in, file_name))
        return false;
    read_game(in, name, have_wilds, money);
    text_close(in);
    return true;
}

void format_money(float money, char* out)
{
    // Mended: money reads back exactly. The old "%g" text whenever it does; more digits only where
    // six would change the amount (a big win comes back unchanged).
    float_to_g(money, out);
    float back = 0.0f;
    if (parse_money_text(out, back) && back == money)
        return;
    for (int digits = 7; digits <= 9; digits++) {
        std::snprintf(out, money_line_size, "%.*g", digits, static_cast<double>(money));
        if (parse_money_text(out, back) && back == money)
            return;
    }
}

bool write_directory(int highest)
{
    // Mended: written whole to a fresh temporary and renamed over the old file only
    // once complete: a save never destroys what was there before it.
    text_out out;
    if (!text_open_replace(out, directory_name))
        return false;
    char digits[21];
    int_to_text(highest, digits);
    text_write(out, digits);
    text_write(out, "\n");
    return text_commit(out);
}

float money_to_save(float money)
{
    // Mended: past 2^24 a float drifts off whole tens ($10 won on $100,000,000
    // makes 100000008); saved as it is, an honest game would load as "CHEATER!".
    // Such an amount goes out as the nearest float the load check passes.
    if (!(std::fabs(money) >= drift_start) || std::isinf(money) || f_mod(money) == 0.0f)
        return money;
    float below = std::nextafter(money, -FLT_MAX), above = std::nextafter(money, FLT_MAX);
    // One lies within two steps either way; the bound only guards the loop.
    for (int i = 0; i < 64; i++) {
        double to_below = static_cast<double>(money) - below;
        double to_above = static_cast<double>(above) - money;
        if (to_below <= to_above) {
            if (f_mod(below) == 0.0f)
                return below;
            below = std::nextafter(below, -FLT_MAX);
        } else {
            if (f_mod(above) == 0.0f)
                return above;
            above = std::nextafter(above, FLT_MAX);
        }
    }
    return money;
}

bool write_game_file(const char* file_name, const char* name, int have_wilds, float money)
{
    text_out out;
    if (!text_open_replace(out, file_name))
        return false;
    char wilds[21];
    int_to_text(have_wilds, wilds);
    char money_line[money_line_size];
    format_money(money_to_save(money), money_line);
    text_write(out, name);
    text_write(out, "\n");
    text_write(out, wilds);
    text_write(out, "\n");
    text_write(out, money_line);
    text_write(out, "\n");
    return text_commit(out);
}

void money_text(float money, char* out)
{
    out[0] = '$';
    float_whole_digits(money, out + 1);
}

const char* wild_label(int have_wilds) { return have_wilds == 0 ? "No wilds" : "Dueces wild"; }
