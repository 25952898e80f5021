// The window's key bar: the page's keys (digits, Backspace, Enter, Esc, the
// arrows, Same bet) in a band below the picture, for a player with a mouse
// and no keyboard, on the screens that take typing.
#include "access/access.h"
#include "backends/sdl/sdl_window.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int same_bet = -1;  // its codes come from the press layer

struct bar_key {
    const char* label;
    int codes[2];
    int count;
};

// The page's key bar, key for key and code for code, and Same bet.
const bar_key keys[] = {
    {"1", {'1'}, 1},
    {"2", {'2'}, 1},
    {"3", {'3'}, 1},
    {"4", {'4'}, 1},
    {"5", {'5'}, 1},
    {"6", {'6'}, 1},
    {"7", {'7'}, 1},
    {"8", {'8'}, 1},
    {"9", {'9'}, 1},
    {"0", {'0'}, 1},
    {"Bksp", {KEY_BACKSPACE}, 1},
    {"Enter", {KEY_ENTER}, 1},
    {"Esc", {KEY_ESC}, 1},
    {"Up", {KEY_EXTENDED, KEY_UP}, 2},
    {"Down", {KEY_EXTENDED, KEY_DOWN}, 2},
    {"Same bet", {same_bet}, 1},
};
constexpr int key_count = static_cast<int>(sizeof keys / sizeof keys[0]);

// At scale 1: a key is its label and 8 pixels each side, 32 tall; keys and
// the band's edges 4 apart.
constexpr int pad = 8, key_height = 32, gap = 4;

int scale_for(int width) { return width >= 3 * SCREEN_WIDTH ? 2 : 1; }

int label_width(const char* label, int s) { return font_text_width(DEFAULT_FONT, s, label); }

// The whole row of keys at scale s.
int row_width(int s)
{
    int w = 0;
    for (const bar_key& k : keys)
        w += label_width(k.label, s) + 2 * pad * s + gap * s;
    return w - gap * s;
}

struct plot_target {
    SDL_Surface* surface;
    Uint32 colour;
};

void plot(int x, int y, void* ctx)
{
    auto* t = static_cast<plot_target*>(ctx);
    SDL_Rect r {x, y, 1, 1};
    if (x >= 0 && y >= 0 && x < t->surface->w && y < t->surface->h)
        SDL_FillRect(t->surface, &r, t->colour);
}

Uint32 palette_colour(SDL_Surface* s, int index)
{
    unsigned int rgb = palette_rgb[index];
    return SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

int sdl_keybar::band_height(int width) { return (key_height + 2 * gap) * scale_for(width); }

int sdl_keybar::height_for(int width, int height)
{
    int s = scale_for(width);
    int h = band_height(width);
    // Only where the picture keeps a whole factor and the row fits across.
    if (height - h < SCREEN_HEIGHT || row_width(s) + 2 * gap * s > width)
        return 0;
    return h;
}

void sdl_keybar::place(SDL_Surface* s, int height)
{
    surface = s;
    band = SDL_Rect {0, s->h - height, s->w, height};
    drawn_shown = drawn_same = false;
    drawn_once = false;
}

bool sdl_keybar::shown() const { return band.h > 0 && press_typing_now() != press_types_nothing; }

bool sdl_keybar::stale() const
{
    if (band.h == 0)
        return false;
    bool same = press_typing_now() == press_types_digits && !press_same_bet_codes().empty();
    return !drawn_once || shown() != drawn_shown || same != drawn_same;
}

// The key's box on the surface; false past the last.
bool sdl_keybar::key_box(int i, SDL_Rect& r) const
{
    if (i < 0 || i >= key_count)
        return false;
    int s = scale_for(surface->w);
    int x = (surface->w - row_width(s)) / 2;
    for (int j = 0; j < i; j++)
        x += label_width(keys[j].label, s) + 2 * pad * s + gap * s;
    r = SDL_Rect {x, band.y + gap * s, label_width(keys[i].label, s) + 2 * pad * s, key_height * s};
    return true;
}

SDL_Rect sdl_keybar::draw()
{
    drawn_once = true;
    drawn_shown = shown();
    drawn_same = press_typing_now() == press_types_digits && !press_same_bet_codes().empty();
    if (band.h == 0)
        return band;
    SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!drawn_shown)
        return band;
    int s = scale_for(surface->w);
    for (int i = 0; i < key_count; i++) {
        SDL_Rect r;
        key_box(i, r);
        bool live = keys[i].codes[0] != same_bet || drawn_same;
        // Same bet is shown only where a bet is typed; dim before the first bet.
        if (keys[i].codes[0] == same_bet && press_typing_now() != press_types_digits)
            continue;
        SDL_FillRect(surface, &r, palette_colour(surface, DARKGRAY));
        plot_target t {surface, palette_colour(surface, live ? WHITE : LIGHTGRAY)};
        font_draw(DEFAULT_FONT, s, r.x + pad * s, r.y + (key_height - 8) * s / 2, keys[i].label,
                  plot, &t);
    }
    return band;
}

bool sdl_keybar::codes_at(int sx, int sy, std::vector<int>& codes) const
{
    codes.clear();
    if (!shown() || sy < band.y)
        return false;
    for (int i = 0; i < key_count; i++) {
        SDL_Rect r;
        key_box(i, r);
        if (sx < r.x || sx >= r.x + r.w || sy < r.y || sy >= r.y + r.h)
            continue;
        if (keys[i].codes[0] == same_bet) {
            if (press_typing_now() == press_types_digits)
                codes = press_same_bet_codes();
        } else {
            codes.assign(keys[i].codes, keys[i].codes + keys[i].count);
        }
        return true;
    }
    return true;  // on the band, between keys: not a press on the picture either
}
