// The one window shell around the picture, the same for the Linux window, the
// Windows window and the page: the backend delivers its drawable size, its
// events and a pixel buffer; the shell decides the picture's place and look,
// the key bar, the note line, the window's own keys and the remembered
// settings, and draws all of it into the buffer.
#pragma once
#include "app/window_keys.h"
#include "app/window_settings.h"
#include "shell/look.h"
#include "shell/note_line.h"
#include "shell/pad.h"
#include "shell/placement.h"

#include <string>
#include <vector>

// A present sends at most this many separate parts of the buffer.
constexpr int shell_most_parts = 8;

class window_shell {
public:
    // Reads the remembered settings (and the system's wish for reduced
    // motion); starts hearing the game's notices on the note line. The
    // remembered size, maximised and full-screen states are the backend's to
    // apply (opening()).
    void open();
    // Keeps the settings with the window's size outside full screen and
    // maximising, and its states (nothing for a size under the picture's).
    void close(int width, int height, bool fullscreen, bool maximised);
    // The opening size for a display's usable area, from the settings read.
    opening_size opening(usable_area desk) const;
    window_settings& settings() { return kept; }

    look current_look() const { return look_now; }
    bool high_contrast() const { return kept.high_contrast; }
    bool calm() const { return calm_now; }

    // Where the codes of a bar key go: press_type unless the backend logs
    // them too.
    using typist = void (*)(int code);
    void set_typist(typist t) { type = t; }

    // A new buffer (a new size, a new surface): the next draw draws it all.
    void set_target(const pixel_target& t);
    // Something waits to be drawn at now_ms: the framebuffer changed, the
    // bar or the note line is out of date, or a look changed.
    bool dirty(long now_ms);
    // Draws what changed into the buffer; returns how many parts (up to
    // most) to show, in parts; the whole buffer is part 0 after a reset.
    int draw(long now_ms, shell_rect* parts, int most);
    // The whole buffer drawn again at the next draw (an expose).
    void repaint() { everything = true; }
    const shell_layout& layout() const { return placed; }

    // A band of text right of the picture (the trainer's panel): lines()
    // gives its lines, generation() changes whenever they may have; while
    // there are none the band takes no room.
    using side_lines_fn = std::vector<std::string> (*)();
    void set_side_panel(side_lines_fn lines, unsigned long (*generation)());
    // The band's place (w 0: not shown).
    const shell_rect& side_panel() const { return side; }
    // How many columns the window would grow by to keep its picture's scale
    // beside the band (0: it has room already).
    int growth_for_side() const;

    // The mouse or a touch was used: from now on the key bar shows on the
    // screens that take typing.
    void pointer_used();
    bool pointer_was_used() const { return pointer; }
    // How many rows the window would grow by to keep its picture's scale
    // once the bar shows (0: it has room already).
    int growth_for_bar() const;

    // A game controller's button (pad.h): the bar comes on the screens that
    // need it (and on the table), the focus moves over it, the rest types
    // keys. In one-switch play every button is the switch. Returns the
    // command left for the backend (full_screen), else none.
    window_command pad(pad_button b);
    // One-switch play (Shift+F11, remembered): the bar on every screen, its
    // keys lit one after another; a press of any key, button or click the
    // backend hands to switch_pressed takes the lit key.
    bool one_switch() const { return kept.one_switch; }
    // The kind of controller the next pad() comes from; its buttons' names
    // are told the first time it plays.
    void pad_in_hand(pad_style s) { hand = s; }
    window_command switch_pressed();
    // The bar key the controller's focus or the switch's light is on (-1).
    int highlighted() const;
    // Something moves on its own (the switch's light): the backend looks
    // again within this many milliseconds, 0 when nothing does.
    long wake_within_ms() const;
    // Bar key i pressed, as a click on it would: its codes typed, or its
    // command run. Returns the command left for the backend.
    window_command press_key(int i);

    // A press at buffer pixel (x, y): a bar key types its codes (or runs its
    // command), anywhere else on the picture it goes to the screen's press
    // zones (*picture_codes: the codes that press queued, -1 off the
    // picture). Returns the command the backend must carry out itself
    // (full_screen), else none.
    window_command press(int x, int y, int* picture_codes = nullptr);
    // A key of the window's own: *taken says whether it was one (never for
    // the game then). Returns the command left for the backend (full_screen).
    window_command key(const host_key& k, bool* taken);
    // Carries out a window command: the looks, high contrast and calm here,
    // say again by the narrator, the rest by run_window_command's handlers;
    // full_screen is returned for the backend to do.
    window_command run(window_command c, long now_ms);

    // A line on the note line for a few seconds.
    void note(const std::string& text, long now_ms);
    const std::string& note_text(long now_ms) { return notes.text_at(now_ms); }

    // The calm rule at now_ms (pacing.h), from the last draw's time;
    // changing_alone: the game animates on its own.
    bool may_present(long now_ms, bool changing_alone) const;

    // The screen pixel under buffer pixel (x, y); false off the picture.
    bool screen_point(int x, int y, int* sx, int* sy) const;

private:
    bool needs_relay() const;
    void relay();
    shell_rect draw_bar();
    void draw_note();
    void draw_side();
    bool same_bet_live() const;
    bool every_screen() const { return pad_used || kept.one_switch; }
    bar_users users() const { return {pad_used, kept.one_switch}; }

    window_settings kept;
    window_settings opened_with;  // as the file was at open()
    look look_now = look::sharp;
    pixel_target target;
    bool have_target = false;
    picture_drawing drawing;
    shell_layout placed;
    note_line notes;
    bool pointer = false;
    bool pad_used = false;
    pad_style hand = pad_style::plain;
    int told_hand = -1;  // the controller kind whose buttons were last told
    pad_focus focus;
    switch_scan scan;
    int laid_screen = -1;
    int lit_drawn = -1;  // the key highlighted when the bar was last drawn
    int lit_said = -1;   // the lit key last said
    bool bar_stale = false;
    bool everything = true;
    bool relaid = true;  // the layout must be worked out again
    int laid_typing = -1;
    bool laid_same = false;
    long last_present = -1000000;
    long clock_now = 0;
    unsigned long shown_generation = 0;
    bool calm_now = false, calm_by_system = false;
    bool told_scan_lines = false;  // the note said scan lines have no room here
    bool note_over_picture = false;
    typist type = nullptr;
    side_lines_fn side_lines = nullptr;
    unsigned long (*side_generation)() = nullptr;
    unsigned long side_drawn = 0;
    std::vector<std::string> side_text;
    shell_rect side;
};
