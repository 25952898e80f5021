// The window shell (shell.h): the settings, the layout as the screen and the
// window change, the drawing of picture, bar and note line, and the window's
// own keys and presses.
#include "shell/shell.h"
#include "access/access.h"
#include "access/notice.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "shell/pacing.h"

#include <algorithm>

namespace {

// Set by open() and cleared by close(). The notice hearer is a plain function with no context
// argument, so it finds its shell here; with several shells open, the last one opened gets the
// notices.
window_shell* hearing = nullptr;  // the shell whose note line shows notices

// A notice carries no time of its own, so -1 makes note() use the shell's last known clock. With
// no shell open the notice is dropped.
void hear_notice(const char* text)
{
    if (hearing)
        hearing->note(text, -1);
}

constexpr unsigned int key_face = 0x555555, key_label = 0xFFFFFF, key_dim = 0xAAAAAA;

// What plot() needs for each pixel, handed through font_draw's untyped context pointer.
struct plot_target {
    const pixel_target* t;
    std::uint32_t value;
};

// Clips to the whole target, not to the box the text belongs to. The pitch counts pixels, not
// bytes, and the row is widened to long before it is multiplied.
void plot(int x, int y, void* ctx)
{
    auto* p = static_cast<plot_target*>(ctx);
    if (x >= 0 && y >= 0 && x < p->t->width && y < p->t->height)
        p->t->pixels[static_cast<long>(y) * p->t->pitch + x] = p->value;
}

// Centres one line of 8-pixel-high text: in a box 44 high it starts 18 pixels down. Text wider
// than its box gives a negative offset and sticks out evenly on both sides.
void label(const pixel_target& t, const shell_rect& box, const char* text, unsigned int rgb)
{
    int w = font_text_width(DEFAULT_FONT, 1, text);
    plot_target p {&t, t.rgb(rgb)};
    font_draw(DEFAULT_FONT, 1, box.x + (box.w - w) / 2, box.y + (box.h - 8) / 2, text, plot, &p);
}

// The side panel: lines of up to 36 characters of the bitmap font, a margin each side.
constexpr int side_columns = 36, side_margin = 8, side_line_height = 12;

// The full panel is 36 * 8 + 2 * 8 = 304 pixels, but it never takes more than half the window: 304
// of 800, 250 of 500.
int side_band_width(int width) { return std::min(width / 2, side_columns * 8 + 2 * side_margin); }

// Rectangles that only share an edge do not overlap, as the comparisons are strict.
bool overlap(const shell_rect& a, const shell_rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void window_shell::open()
{
    window_settings s;
    if (load_window_settings(s))
        kept = s;
    // The settings as read, before anything here changes them: close() compares the file with this
    // copy to see what was changed from outside.
    opened_with = kept;
    if (!look_named(kept.look, &look_now))
        look_now = look::sharp;
    calm_by_system = reduced_motion_asked();
    calm_now = kept.calm || calm_by_system;
    hearing = this;
    add_notice_hearer(hear_notice);
    relaid = true;
}

void window_shell::close(int width, int height, bool fullscreen, bool maximised)
{
    if (hearing == this)
        hearing = nullptr;
    kept.look = look_name(look_now);
    // Calm as the player left it, unless the system asked for it all along.
    if (!(calm_by_system && calm_now))
        kept.calm = calm_now;
    kept.fullscreen = fullscreen;
    kept.maximised = maximised;
    kept.width = width;
    kept.height = height;
    // What another part of the program kept on the file while the window
    // ran (speech switched with F4, sound cues) stays: only the settings that
    // changed here since the file was read are written over it.
    window_settings now;
    // If the file cannot be read again, the shell's own values are written as they stand.
    if (load_window_settings(now)) {
        // A three-way merge: where the file differs from what open() read, the file's value wins,
        // even if the shell changed the setting too. One-switch play switched here with the file
        // untouched keeps the new state. Look, contrast, calm and the window's size and states are
        // not merged, so the shell's values go out.
        auto keep = [](auto& mine, const auto& read_then, const auto& on_file) {
            if (on_file != read_then)
                mine = on_file;
        };
        keep(kept.speech, opened_with.speech, now.speech);
        keep(kept.verbosity, opened_with.verbosity, now.verbosity);
        keep(kept.sound, opened_with.sound, now.sound);
        keep(kept.sound_volume, opened_with.sound_volume, now.sound_volume);
        keep(kept.trainer, opened_with.trainer, now.trainer);
        keep(kept.one_switch, opened_with.one_switch, now.one_switch);
        keep(kept.one_switch_ms, opened_with.one_switch_ms, now.one_switch_ms);
        keep(kept.speech_rate, opened_with.speech_rate, now.speech_rate);
    }
    // A window smaller than the screen in either direction writes nothing, so the file keeps its
    // last size and its other settings.
    if (width >= SCREEN_WIDTH && height >= SCREEN_HEIGHT)
        save_window_settings(kept);
}

opening_size window_shell::opening(usable_area desk) const
{
    // A width of 0 means no size was kept; `last` then stays unknown and the display alone
    // decides.
    remembered_size last;
    if (kept.width > 0)
        last = {true, kept.width, kept.height, kept.fullscreen, kept.maximised};
    return choose_opening_size(desk, last);
}

// To be called whenever the buffer or its size changes: the layout and the picture's drawing are
// both built on this target. Without pixels or size, dirty() and draw() do nothing.
void window_shell::set_target(const pixel_target& t)
{
    target = t;
    have_target = t.pixels && t.width > 0 && t.height > 0;
    relaid = true;
}

void window_shell::pointer_used()
{
    // Only the first use brings the bar in and needs a new layout; later clicks leave it alone.
    if (!pointer)
        relaid = true;
    pointer = true;
}

// How many pixels taller the window must be for the tallest bar to fit under the picture at its
// present scale. At 640x480 the picture leaves no spare height and the tallest bar is 196 (four
// rows of 44 and five gaps of 4), so the answer is 196; at 640x600 the spare 120 brings it to 76.
int window_shell::growth_for_bar() const
{
    if (!have_target)
        return 0;
    shell_layout full =
        lay_out_window(target.width, target.height, look_now, false, press_types_nothing);
    int want = tallest_bar(target.width);
    return std::max(0, want - (target.height - full.picture.h));
}

// Whether Same bet would type anything now; draw_bar() dims its label when not.
bool window_shell::same_bet_live() const
{
    return press_typing_now() == press_types_digits && !press_same_bet_codes().empty();
}

bool window_shell::needs_relay() const
{
    if (relaid)
        return true;
    // laid_typing is -1 while no bar is shown, which matches no typing kind, so a bar that becomes
    // due is always laid out.
    if ((pointer || every_screen()) && static_cast<int>(press_typing_now()) != laid_typing)
        return true;
    // The kind of screen picks the keys only for a controller or one switch; a mouse player's bar
    // depends on the typing alone.
    return every_screen() && static_cast<int>(press_screen_now()) != laid_screen;
}

// The index of the key to frame, or -1. One-switch play goes before the controller's focus, since
// pad() then treats every button as the switch.
int window_shell::highlighted() const
{
    if (placed.keys.empty())
        return -1;
    if (kept.one_switch)
        return scan.lit(clock_now);
    return pad_used ? focus.key : -1;
}

// The light moves with time alone, with no event to wake the window, so one-switch play asks for a
// look every 50 ms. 0 means nothing here is waiting on the clock.
long window_shell::wake_within_ms() const
{
    return kept.one_switch && !placed.keys.empty() ? 50 : 0;
}

void window_shell::set_side_panel(side_lines_fn lines, unsigned long (*generation)())
{
    side_lines = lines;
    side_generation = generation;
    // One less than the present generation, so the first comparison sees a change; unsigned
    // wrap-around at 0 is harmless. When a generation function is given, `lines` must be given
    // too, because draw() calls it without a check.
    side_drawn = generation ? generation() - 1 : 0;
    relaid = true;
}

int window_shell::growth_for_side() const
{
    if (!have_target)
        return 0;
    shell_layout alone =
        lay_out_window(target.width, target.height, look_now, false, press_types_nothing);
    // The full panel width, not the half-window limit of side_band_width(): at 640x480 the window
    // would grow by 304, at 800x480, where 160 are already free, by 144.
    int want = side_columns * 8 + 2 * side_margin;
    return std::max(0, alone.picture.w + want - target.width);
}

void window_shell::draw_side()
{
    if (side.w <= 0)
        return;
    target.fill(side, target.rgb(0));
    for (size_t i = 0; i < side_text.size(); i++) {
        std::string line = side_text[i].substr(0, side_columns);
        plot_target p {&target, target.rgb(i == 0 ? 0xFFFF55 : 0xFFFFFF)};
        int y = side.y + side_margin + static_cast<int>(i) * side_line_height;
        // Stops at the first line that would cross the bottom edge: a panel 480 high shows 39
        // lines.
        if (y + 8 > side.y + side.h)
            break;
        font_draw(DEFAULT_FONT, 1, side.x + side_margin, y, line.c_str(), plot, &p);
    }
}

// Rebuilds the layout from the present screen, users and target. The side panel is measured first
// because it narrows the width left for picture and bar.
void window_shell::relay()
{
    relaid = false;
    press_typing_kind typing = press_typing_now();
    press_screen screen = press_screen_now();
    bool shown = pointer || every_screen();
    laid_typing = shown ? static_cast<int>(typing) : -1;
    laid_screen = every_screen() ? static_cast<int>(screen) : -1;
    size_t keys_before = placed.keys.size();
    // Labels point at string literals in the key tables, so this pointer stays good after `placed`
    // is replaced.
    const char* first_before = keys_before ? placed.keys[0].label : nullptr;
    side_text = side_lines ? side_lines() : std::vector<std::string> {};
    if (side_generation)
        side_drawn = side_generation();
    int band = side_text.empty() ? 0 : side_band_width(target.width);
    side = shell_rect {target.width - band, 0, band, band ? target.height : 0};
    placed = lay_out_window(target.width - band, target.height, look_now, shown,
                            shown ? typing : press_types_nothing, screen, users());
    // Another bar: the focus starts on its first key, the light too.
    bool other_bar =
        placed.keys.size() != keys_before || (keys_before && placed.keys[0].label != first_before);
    // A relay that gives the same bar, after a look change for instance, leaves the focus and the
    // light where they were. Clearing lit_said lets the new bar's first key be spoken even if its
    // index is the same.
    if (other_bar) {
        focus.key = pad_used && !placed.keys.empty() ? 0 : -1;
        scan.pace_ms = kept.one_switch_ms;
        scan.restart(static_cast<int>(placed.keys.size()), clock_now);
        lit_said = -1;
    }
    drawing.reset(target, placed.picture, look_now, kept.high_contrast);
    everything = true;
    note_over_picture = overlap(placed.note, placed.picture);
    // Scan lines with no room for them are said, not silently drawn sharp.
    bool cramped = look_now == look::scan_lines && !placed.scan_lines;
    // Said once per cramped spell, not at each relay; a layout with room for scan lines arms it
    // again.
    if (cramped && !told_scan_lines)
        notes.show(scan_lines_note(), clock_now);
    told_scan_lines = cramped;
}

// Also sets the clock that presses and notes without a time of their own go by, so it must be
// called regularly.
bool window_shell::dirty(long now_ms)
{
    clock_now = now_ms;
    if (!have_target)
        return false;
    bool side_changed = side_generation && side_generation() != side_drawn;
    if (kept.one_switch && highlighted() != lit_drawn)
        bar_stale = true;
    return everything || needs_relay() || side_changed || bar_stale ||
        shown_generation != framebuffer_generation() || notes.stale(now_ms) ||
        (placed.keys.size() && laid_same != same_bet_live());
}

shell_rect window_shell::draw_bar()
{
    // Recorded even when there is no bar, or draw() would see a difference on each frame and come
    // back here.
    laid_same = same_bet_live();
    const shell_rect& band = placed.bar;
    if (band.h <= 0)
        return band;
    target.fill(band, target.rgb(0));
    int lit = highlighted();
    lit_drawn = lit;
    bar_stale = false;
    // The lit key said as it lights, for a player who cannot see it.
    if (kept.one_switch && lit >= 0 && lit != lit_said) {
        lit_said = lit;
        narrator_announce(placed.keys[static_cast<size_t>(lit)].label, false);
    }
    for (size_t i = 0; i < placed.keys.size(); i++) {
        const bar_key& k = placed.keys[i];
        bool same = k.count == 1 && k.codes[0] == bar_same_bet;
        if (static_cast<int>(i) == lit) {
            // A yellow frame round the focused or lit key, outside its face.
            int g = std::max(2, placed.key_size / 11 - 1);
            shell_rect frame {k.box.x - g, k.box.y - g, k.box.w + 2 * g, k.box.h + 2 * g};
            target.fill(frame, target.rgb(0xFFFF55));
        }
        target.fill(k.box, target.rgb(key_face));
        label(target, k.box, k.label, same && !laid_same ? key_dim : key_label);
    }
    return band;
}

void window_shell::draw_note()
{
    const std::string& text = notes.text_at(clock_now);
    if (!text.empty()) {
        target.fill(placed.note, target.rgb(0));
        label(target, placed.note, text.c_str(), 0xFFFF55);
    }
    notes.drawn(clock_now);
}

// Draws what changed and lists the changed rectangles in `parts`, returning their number; 0 means
// nothing to show. `most` must be at least 4: one for the picture and three for bar, note and side
// panel.
int window_shell::draw(long now_ms, shell_rect* parts, int most)
{
    clock_now = now_ms;
    if (!have_target || most < 4)
        return 0;
    // New lines beside the picture; the band coming or going moves the picture.
    bool side_new = side_generation && side_generation() != side_drawn;
    if (side_new) {
        std::vector<std::string> lines = side_lines();
        if (lines.empty() != side_text.empty())
            relaid = true;
        side_text = lines;
        side_drawn = side_generation();
    }
    // A note over the picture's edge that ran out: the picture comes back.
    bool note_gone = notes.stale(now_ms) && notes.text_at(now_ms).empty();
    // Before any drawing, since a relay moves the rectangles that everything below draws into.
    if (needs_relay() || (note_gone && note_over_picture))
        relay();
    if (everything)
        drawing.reset(target, placed.picture, look_now, kept.high_contrast);
    int top = 0, bottom = -1;
    // No touched rows is the empty range 0 to -1.
    if (!take_touched_rows(&top, &bottom))
        top = 0, bottom = -1;
    if (everything)
        top = 0, bottom = SCREEN_HEIGHT - 1;
    bool all = false;
    // The three places held back here are what lets the bar, note and side panel be added below
    // without a check.
    int n = drawing.update(framebuffer(), top, bottom, &all, parts, most - 3);
    shown_generation = framebuffer_generation();
    if (all || everything || bar_stale || laid_same != same_bet_live()) {
        shell_rect band = draw_bar();
        if (band.h > 0)
            parts[n++] = band;
    }
    // A note over the picture goes back on top where the picture was drawn
    // over it; none, or one the picture missed, needs nothing shown again.
    bool note_touched = false;
    if (note_over_picture && !notes.text_at(now_ms).empty())
        for (int i = 0; i < n; i++)
            note_touched = note_touched || overlap(parts[i], placed.note);
    if (all || notes.stale(now_ms) || note_touched) {
        draw_note();
        parts[n++] = placed.note;
    }
    if ((all || everything || side_new) && side.w > 0) {
        draw_side();
        parts[n++] = side;
    }
    // After a full redraw one rectangle covers the whole window, margins included, in place of the
    // list.
    if (all || everything) {
        parts[0] = shell_rect {0, 0, target.width, target.height};
        n = 1;
    }
    everything = false;
    last_present = now_ms;
    return n;
}

// Does what a click on key i does. -1, from a switch press that took nothing, is accepted and does
// nothing. The result is a command left for the caller to carry out, or none.
window_command window_shell::press_key(int i)
{
    if (i < 0 || i >= static_cast<int>(placed.keys.size()))
        return window_command::none;
    const bar_key& k = placed.keys[static_cast<size_t>(i)];
    typist t = type ? type : press_type;
    if (k.command != window_command::none)
        return run(k.command, clock_now);
    if (k.count == 1 && k.codes[0] == bar_same_bet) {
        // Asked again at the press, as the screen may have moved on since the bar was laid out.
        if (press_typing_now() == press_types_digits)
            for (int code : press_same_bet_codes())
                t(code);
    } else {
        // In order: an extended key is 0 and then its scan code.
        for (int j = 0; j < k.count; j++)
            t(k.codes[j]);
    }
    return window_command::none;
}

// A press goes to a key, or to the picture if it lies outside the bar's band; one between two keys
// does nothing. picture_codes stays -1 unless the press landed on the picture.
window_command window_shell::press(int x, int y, int* picture_codes)
{
    if (picture_codes)
        *picture_codes = -1;
    int i = bar_key_at(placed, x, y);
    window_command left = window_command::none;
    if (i >= 0) {
        left = press_key(i);
    } else if (!rect_contains(placed.bar, x, y)) {
        int sx, sy;
        if (drawing.screen_point(x, y, &sx, &sy)) {
            int n = press_at(sx, sy);
            if (picture_codes)
                *picture_codes = n;
        }
    }
    // After the press: it was meant for the window as it stood.
    pointer_used();
    return left;
}

window_command window_shell::pad(pad_button b)
{
    if (kept.one_switch)
        return switch_pressed();
    if (!pad_used) {
        pad_used = true;
        relaid = true;
    }
    // Compared by kind of controller, so the note comes again when one of another kind is used.
    bool tell_buttons = told_hand != static_cast<int>(hand);
    if (tell_buttons) {
        told_hand = static_cast<int>(hand);
        notes.show(pad_buttons_note(hand), clock_now);
    }
    // The focus is an index into the bar's keys, so the bar must match the present screen before
    // the button is read.
    if (have_target && needs_relay())
        relay();
    pad_result r = pad_press(b, press_screen_now(), placed.keys, focus);
    if (r.focus_moved) {
        bar_stale = true;
        // Said as it moves, as the arrow's item is.
        narrator_announce(placed.keys[static_cast<size_t>(focus.key)].label);
    }
    // After the focus's word, which cuts in: behind it, not cut off by it.
    if (tell_buttons)
        narrator_announce(pad_buttons_note(hand), false);
    typist t = type ? type : press_type;
    for (int code : r.codes)
        t(code);
    if (r.bar_key >= 0)
        return press_key(r.bar_key);
    if (r.command != window_command::none)
        return run(r.command, clock_now);
    return window_command::none;
}

window_command window_shell::switch_pressed()
{
    if (!kept.one_switch)
        return window_command::none;
    // As in pad(): the press must take a key of the bar that belongs to this screen, and a new bar
    // restarts the light first.
    if (have_target && needs_relay())
        relay();
    int i = scan.press(clock_now);
    // Whether or not a key was taken, the light may have moved.
    bar_stale = true;
    return press_key(i);
}

// `taken` tells the caller not to type the key. The returned command cannot tell that, as it is
// none for each command carried out here.
window_command window_shell::key(const host_key& k, bool* taken)
{
    window_command c = window_command_for(k);
    if (taken)
        *taken = c != window_command::none;
    if (c == window_command::none)
        return c;
    return run(c, clock_now);
}

// Carries out a window command. Only full screen is handed back, for the caller to do; a negative
// now_ms keeps the clock as it was.
window_command window_shell::run(window_command c, long now_ms)
{
    if (now_ms >= 0)
        clock_now = now_ms;
    switch (c) {
    case window_command::full_screen:
        return c;
    case window_command::next_look:
        look_now = next_look(look_now);
        relaid = true;
        break;
    case window_command::high_contrast:
        kept.high_contrast = !kept.high_contrast;
        relaid = true;
        break;
    // Needs no new layout: calm only changes how often may_present() lets a frame through.
    case window_command::calm:
        calm_now = !calm_now;
        break;
    case window_command::one_switch: {
        kept.one_switch = !kept.one_switch;
        relaid = true;
        const char* said = kept.one_switch
            ? "One-switch play on: any key, button or click takes the lit key"
            : "One-switch play off";
        notes.show(said, clock_now);
        narrator_announce(said);
        break;
    }
    case window_command::say_again:
        // The narrator repeats its last words only when the command was not handled elsewhere.
        if (!run_window_command(c))
            narrator_repeat();
        break;
    default:
        run_window_command(c);
        break;
    }
    return window_command::none;
}

void window_shell::note(const std::string& text, long now_ms)
{
    notes.show(text, now_ms >= 0 ? now_ms : clock_now);
}

bool window_shell::may_present(long now_ms, bool changing_alone) const
{
    // The leading :: picks the free pacing function; without it the name would mean this method.
    return ::may_present(now_ms, last_present, calm_now, changing_alone);
}

bool window_shell::screen_point(int x, int y, int* sx, int* sy) const
{
    return drawing.screen_point(x, y, sx, sy);
}
