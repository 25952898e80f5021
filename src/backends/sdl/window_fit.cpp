// The window's opening size and place: the rules of window_fit.h.
#include "backends/sdl/window_fit.h"
#include "platform/graphics.h"

#include <algorithm>

// Opens the window at a remembered size or a whole multiple of the screen, then checks a multiple
// again once the frame's thickness is known.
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
        return o;
    }
    // An area of 1920x980 gives min(3, 2) = 2, so 1280x960.
    o.factor = desk.known ? whole_factor(desk.width, desk.height) : 1;
    o.width = SCREEN_WIDTH * o.factor;
    o.height = SCREEN_HEIGHT * o.factor;
    return o;
}

bool step_down_for_frame(const opening_size& opened, usable_area desk, int top, int left,
                         int bottom, int right, int& width, int& height)
{
    // A remembered size stays even if its frame overhangs the area.
    if (opened.remembered || !desk.known || opened.factor <= 1)
        return false;
    // With 39 rows of frame, 980 leaves 941, so factor 2 drops to 1.
    int g = whole_factor(desk.width - left - right, desk.height - top - bottom);
    // Width and height stay untouched on false.
    if (g >= opened.factor)
        return false;
    width = SCREEN_WIDTH * g;
    height = SCREEN_HEIGHT * g;
    return true;
}
