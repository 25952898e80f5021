// Press zones and the keys a press turns into. The game names the zones; a
// backend hands over presses and wheel notches; both meet in the key queue.
#include "access/press.h"
#include "access/access.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

constexpr int any_key_code = ' ';
constexpr int rows_code = -1;  // the zone is the arrow rows
// More than any screen names; zones past this are ignored.
constexpr int max_zones = 32;

struct zone {
    int left, top, right, bottom;
    int code;
};

zone zones[max_zones];
int zone_count = 0;
int rows_top = 0, rows_height = 1, rows_last = -1;
int cursor_row = 0;

void add_zone(int left, int top, int right, int bottom, int code)
{
    if (zone_count < max_zones)
        zones[zone_count++] = {left, top, right, bottom, code};
}

// Straight up or down from the cursor, never across the wrap.
int choose_row(int row)
{
    int from = cursor_row;
    int arrow = row > from ? 80 : 72;
    int steps = row > from ? row - from : from - row;
    for (int i = 0; i < steps; i++) {
        push_key(0);
        push_key(arrow);
    }
    push_key(13);
    return 2 * steps + 1;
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
}

int press_at(int x, int y)
{
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
        return 0;
    // Keys still waiting will change the screen: the press was meant for
    // this one, not for whatever comes next.
    if (queued_keys() > 0)
        return 0;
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

int press_wheel(int notches)
{
    if (rows_last < 0 || notches == 0)
        return 0;
    int arrow = notches < 0 ? 72 : 80;
    int n = notches < 0 ? -notches : notches;
    for (int i = 0; i < n; i++) {
        push_key(0);
        push_key(arrow);
    }
    return 2 * n;
}
