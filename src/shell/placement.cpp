// The placement rules of placement.h: the picture, the key bar and its keys,
// the note line, and the window's opening size.
#include "shell/placement.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"

#include <algorithm>
#include <cstring>

namespace {

// A key as the bar lists it; `units` > 1 for a key wider than square.
struct key_spec {
    const char* label;
    int codes[2];
    int count;
    window_command command;
    int units;
};

#define CODE(c) {c, 0}, 1, window_command::none, 1
#define EXT(c) {KEY_EXTENDED, c}, 2, window_command::none, 1
#define CMD(c) {0, 0}, 0, window_command::c, 1

// The keys of each screen that takes typing, row by row (a null label ends a
// row). A bet: the digits, the edit keys, the arrows (a bet's row of the
// menu) and Same bet; a save's name: letters, digits and a space as well.
// Look, Say again and Full screen on both: a mouse-only player has no F3.
const key_spec digit_keys[] = {
    {"1", CODE('1')},
    {"2", CODE('2')},
    {"3", CODE('3')},
    {"4", CODE('4')},
    {"5", CODE('5')},
    {"6", CODE('6')},
    {"7", CODE('7')},
    {"8", CODE('8')},
    {"9", CODE('9')},
    {"0", CODE('0')},
    {"Bksp", CODE(KEY_BACKSPACE)},
    {"Enter", CODE(KEY_ENTER)},
    {nullptr, CODE(0)},
    {"Esc", CODE(KEY_ESC)},
    {"Up", EXT(KEY_UP)},
    {"Down", EXT(KEY_DOWN)},
    {"Same bet", CODE(bar_same_bet)},
    {"Look", CMD(next_look)},
    {"Say again", CMD(say_again)},
    {"Full screen", CMD(full_screen)},
};

const key_spec name_keys[] = {
    {"A", CODE('A')},
    {"B", CODE('B')},
    {"C", CODE('C')},
    {"D", CODE('D')},
    {"E", CODE('E')},
    {"F", CODE('F')},
    {"G", CODE('G')},
    {"H", CODE('H')},
    {"I", CODE('I')},
    {"J", CODE('J')},
    {"K", CODE('K')},
    {"L", CODE('L')},
    {"M", CODE('M')},
    {nullptr, CODE(0)},
    {"N", CODE('N')},
    {"O", CODE('O')},
    {"P", CODE('P')},
    {"Q", CODE('Q')},
    {"R", CODE('R')},
    {"S", CODE('S')},
    {"T", CODE('T')},
    {"U", CODE('U')},
    {"V", CODE('V')},
    {"W", CODE('W')},
    {"X", CODE('X')},
    {"Y", CODE('Y')},
    {"Z", CODE('Z')},
    {nullptr, CODE(0)},
    {"1", CODE('1')},
    {"2", CODE('2')},
    {"3", CODE('3')},
    {"4", CODE('4')},
    {"5", CODE('5')},
    {"6", CODE('6')},
    {"7", CODE('7')},
    {"8", CODE('8')},
    {"9", CODE('9')},
    {"0", CODE('0')},
    {"Bksp", CODE(KEY_BACKSPACE)},
    {"Enter", CODE(KEY_ENTER)},
    {nullptr, CODE(0)},
    {"Space", {' ', 0}, 1, window_command::none, 3},
    {"Esc", CODE(KEY_ESC)},
    {"Look", CMD(next_look)},
    {"Say again", CMD(say_again)},
    {"Full screen", CMD(full_screen)},
};

// For a controller and one switch: the table's holds, a menu's arrow, and
// a screen that waits for any key.
const key_spec hold_keys[] = {
    {"1", CODE('1')}, {"2", CODE('2')}, {"3", CODE('3')},
    {"4", CODE('4')}, {"5", CODE('5')}, {"Draw", CODE(KEY_ENTER)},
};
const key_spec menu_keys[] = {
    {"Up", EXT(KEY_UP)},
    {"Down", EXT(KEY_DOWN)},
    {"Enter", CODE(KEY_ENTER)},
    {"Esc", CODE(KEY_ESC)},
};
const key_spec go_on_keys[] = {
    {"Go on", {KEY_ENTER, 0}, 1, window_command::none, 3},
};

#undef CODE
#undef EXT
#undef CMD

struct key_list {
    const key_spec* keys;
    int count;
};

template <int n> key_list list_of(const key_spec (&keys)[n]) { return {keys, n}; }

key_list keys_for(press_typing_kind typing)
{
    switch (typing) {
    case press_types_digits:
        return list_of(digit_keys);
    case press_types_name:
        return list_of(name_keys);
    default:
        return {nullptr, 0};
    }
}

// What a screen that takes no typing shows to a controller or one switch.
key_list keys_for(press_typing_kind typing, press_screen screen, bar_users users)
{
    if (typing != press_types_nothing)
        return keys_for(typing);
    if (screen == press_screen::hand && (users.pad || users.one_switch))
        return list_of(hold_keys);
    if (!users.one_switch)
        return {nullptr, 0};
    return screen == press_screen::menu ? list_of(menu_keys) : list_of(go_on_keys);
}

// At key size k: the gap between keys (and round the band), the room each
// side of a label.
int gap_for(int k) { return k / 11; }
int pad_for(int k) { return k / 5; }
// The 8x8 font's labels.
int label_width(const char* label) { return 8 * static_cast<int>(std::strlen(label)); }
int key_width(const key_spec& s, int k)
{
    return std::max(k * s.units, label_width(s.label) + 2 * pad_for(k));
}

// Lays the keys out in rows across `width` at key size k, from band top y;
// rows too wide break where they must. Returns the band's height.
int place_keys(key_list list, int k, int width, int y, std::vector<bar_key>* out)
{
    if (list.count == 0)
        return 0;
    int g = gap_for(k);
    int room = width - 2 * g;
    // Each row's keys, broken where the row would pass the room.
    std::vector<std::vector<const key_spec*>> rows(1);
    int used = 0;
    for (int i = 0; i < list.count; i++) {
        const key_spec& s = list.keys[i];
        if (!s.label) {
            rows.emplace_back();
            used = 0;
            continue;
        }
        int w = key_width(s, k);
        if (!rows.back().empty() && used + g + w > room) {
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : g) + w;
        rows.back().push_back(&s);
    }
    int top = y + g;
    for (const auto& row : rows) {
        int total = -g;
        for (const key_spec* s : row)
            total += key_width(*s, k) + g;
        int x = (width - total) / 2;
        for (const key_spec* s : row) {
            if (out) {
                bar_key b;
                b.box = shell_rect {x, top, key_width(*s, k), k};
                b.label = s->label;
                b.codes[0] = s->codes[0];
                b.codes[1] = s->codes[1];
                b.count = s->count;
                b.command = s->command;
                out->push_back(b);
            }
            x += key_width(*s, k) + g;
        }
        top += k + g;
    }
    return top - y;
}

int band_height(press_typing_kind typing, int k, int width)
{
    return place_keys(keys_for(typing), k, width, 0, nullptr);
}

int tallest_at(int k, int width)
{
    return std::max(band_height(press_types_digits, k, width),
                    band_height(press_types_name, k, width));
}

// The largest 4:3 rectangle in width x height, or the largest whole factor
// of the picture where the look keeps whole pixels and one fits.
shell_rect picture_in(look l, int width, int height)
{
    int w, h;
    int f = std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    if (f >= 1 && l != look::smooth) {
        w = SCREEN_WIDTH * f;
        h = SCREEN_HEIGHT * f;
    } else if (width * 3 <= height * 4) {
        w = width;
        h = width * 3 / 4;
    } else {
        h = height;
        w = height * 4 / 3;
    }
    w = std::max(w, 1), h = std::max(h, 1);
    return shell_rect {(width - w) / 2, (height - h) / 2, w, h};
}

// The note line's height: the 8x8 font and two pixels each side.
constexpr int note_height = 12;

}  // namespace

int bar_height_for(int width, press_typing_kind typing)
{
    return band_height(typing, roomy_key, width);
}

int tallest_bar(int width) { return tallest_at(roomy_key, width); }

shell_layout lay_out_window(int width, int height, look l, bool bar_shown, press_typing_kind typing)
{
    return lay_out_window(width, height, l, bar_shown, typing, press_screen::other, bar_users {});
}

shell_layout lay_out_window(int width, int height, look l, bool bar_shown, press_typing_kind typing,
                            press_screen screen, bar_users users)
{
    key_list keys = keys_for(typing, screen, users);
    shell_layout out;
    shell_rect full = picture_in(l, width, height);
    out.picture = full;
    if (bar_shown) {
        // Room below the picture at its scale: the largest keys the room
        // takes, and the band as tall as the tallest bar, so that the picture
        // stays put from screen to screen.
        int k = roomy_key;
        while (k > smallest_key && tallest_at(k, width) > height - full.h)
            k--;
        int band = tallest_at(k, width);
        if (band <= height - full.h) {
            int above = height - band;
            out.picture.y = (above - full.h) / 2;
            out.key_size = k;
            out.bar = shell_rect {0, above, width, band};
            if (keys.count)
                place_keys(keys, k, width, above, &out.keys);
        } else if (keys.count) {
            // No room: the picture steps down above the bar, its keys a
            // twentieth of the window's height (24 to 44 pixels).
            k = std::clamp(height / 20, smallest_key, roomy_key);
            int bar = place_keys(keys, k, width, 0, nullptr);
            int above = std::max(1, height - bar);
            // The largest 4:3 picture: a whole factor would lose too much.
            out.picture = picture_in(look::smooth, width, above);
            out.key_size = k;
            out.bar = shell_rect {0, above, width, bar};
            place_keys(keys, k, width, above, &out.keys);
        }
    }
    out.scale = static_cast<double>(out.picture.w) / SCREEN_WIDTH;
    out.whole = out.picture.w % SCREEN_WIDTH == 0 && out.picture.h % SCREEN_HEIGHT == 0;
    out.scan_lines = l == look::scan_lines && out.whole && out.picture.w >= 2 * SCREEN_WIDTH;
    // The note line in the black above the picture where there is room, over
    // its top edge where there is none.
    int top = std::max(0, (out.picture.y - note_height) / 2);
    out.note = shell_rect {0, top, width, note_height};
    return out;
}

int bar_key_at(const shell_layout& layout, int x, int y)
{
    for (size_t i = 0; i < layout.keys.size(); i++)
        if (rect_contains(layout.keys[i].box, x, y))
            return static_cast<int>(i);
    return -1;
}

int whole_factor(int width, int height)
{
    return std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
}

opening_size choose_opening_size(usable_area desk, remembered_size saved)
{
    opening_size o;
    // The size of the last run, unless the display has shrunk since.
    if (saved.known &&
        (!desk.known || (saved.width <= desk.width && saved.height <= desk.height))) {
        o.width = saved.width;
        o.height = saved.height;
        o.factor = 0;
        o.remembered = true;
        o.fullscreen = saved.fullscreen;
        o.maximised = saved.maximised;
        return o;
    }
    o.factor = desk.known ? whole_factor(desk.width, desk.height) : 1;
    o.width = SCREEN_WIDTH * o.factor;
    o.height = SCREEN_HEIGHT * o.factor;
    // A window the display has outgrown still opens maximised if it was.
    o.maximised = saved.known && saved.maximised;
    return o;
}

bool step_down_for_frame(const opening_size& opened, usable_area desk, int top, int left,
                         int bottom, int right, int& width, int& height)
{
    if (opened.remembered || !desk.known || opened.factor <= 1)
        return false;
    int g = whole_factor(desk.width - left - right, desk.height - top - bottom);
    if (g >= opened.factor)
        return false;
    width = SCREEN_WIDTH * g;
    height = SCREEN_HEIGHT * g;
    return true;
}
