// The shell's rules as plain C functions of ints, for the page (wasm exports)
// and any backend that would rather not hold a window_shell: the layout of a
// window, its key bar's keys, the calm rule and the look names.
#pragma once

// Kept and exported in the page's code though nothing in it calls them.
#ifdef __EMSCRIPTEN__
#define SHELL_C_API __attribute__((used))
#else
#define SHELL_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Works out the layout of a window of width x height pixels in look (0
// sharp, 1 smooth, 2 scan lines), the key bar shown (0/1) for what the screen
// takes (typing: 0 nothing, 1 a bet's digits, 2 a save's name); returns the
// number of bar keys. The functions below read this last layout.
SHELL_C_API int shell_lay_out(int width, int height, int look, int bar_shown, int typing);
// The picture's rectangle: what 0 x, 1 y, 2 width, 3 height; 4 whether the
// scale is whole (0/1); 5 the scale in thousandths; 6 whether scan lines are
// drawn (0: the look is not scan lines, or there is no room for them).
SHELL_C_API int shell_picture(int what);
// The bar's band (what 0..3 as above; height 0: no bar) and 4 the key size.
SHELL_C_API int shell_bar(int what);
// The note line's band (what 0..3).
SHELL_C_API int shell_note(int what);
// Key i's rectangle (what 0..3), 4 how many codes it types (0 for a window
// command), 5 its window command (window_keys.h's enum as an int, 0 none).
SHELL_C_API int shell_key(int i, int what);
// Key i's label (static text; "" past the last).
SHELL_C_API const char* shell_key_label(int i);
// Key i's code k: 0..255, or -1 for Same bet (the last bet's digits and
// Enter, press_same_bet_codes()); -2 past its last code.
SHELL_C_API int shell_key_code(int i, int k);
// The key at (x, y) of the last layout, or -1.
SHELL_C_API int shell_key_at(int x, int y);
// What the screen now shown takes typed (0 nothing, 1 a bet, 2 a name), and
// whether Same bet has a bet to repeat (0/1): the inputs of a layout.
SHELL_C_API int shell_typing_now(void);
SHELL_C_API int shell_same_bet_live(void);
// Presses key i: types its codes into the game's key queue (after any press
// still waiting) and returns 0, or returns its window command for the caller.
SHELL_C_API int shell_press_key(int i);

// A game controller and one switch (pad.h), for the page. As shell_lay_out,
// for a screen of this kind (press_screen as an int: 0 other, 1 menu, 2 bet,
// 3 hand, 4 name) and who the bar serves (pad, one_switch 0/1): the table's
// holds for a controller, every screen's keys for one switch. A bar unlike
// the one laid out for them before puts the controller's focus on its first
// key and starts the switch's light again there.
SHELL_C_API int shell_lay_out_for(int width, int height, int look, int bar_shown, int typing,
                                  int screen, int pad, int one_switch);
// The kind of screen that waits now (press_screen_now()), as above.
SHELL_C_API int shell_screen_now(void);
// Key i where the caller drew it (its own pixels): the focus moves as the
// eye sees the keys.
SHELL_C_API void shell_set_key_box(int i, int x, int y, int w, int h);
// A controller's button (pad_button as an int, up 0 .. right_shoulder 11)
// on the screen now shown, over the last layout's keys. Returns the window
// command for the caller to run (0 none); the codes to type wait in
// shell_typed.
SHELL_C_API int shell_pad(int button);
// What the buttons do, named as a controller of kind `style` (pad.h's
// pad_style as a number) labels them (static text).
SHELL_C_API const char* shell_pad_note(int style);
// The key the controller's focus stands on (-1 none).
SHELL_C_API int shell_focus(void);
// The codes the last shell_pad or shell_switch_press left to type, in order:
// code k (0..255, -1 Same bet), -2 past the last. Typed by the caller, after
// what it typed before.
SHELL_C_API int shell_typed(int k);
// One-switch play: each key lit for pace_ms (500 .. 10000); the key lit at
// now_ms; the switch pressed at now_ms, as shell_pad returns (nothing
// within the guard of the last press). A new bar lights from its first key
// at the first of these calls after its layout.
SHELL_C_API void shell_switch_pace(int pace_ms);
SHELL_C_API int shell_switch_lit(int now_ms);
SHELL_C_API int shell_switch_press(int now_ms);

// The calm rule (pacing.h): 1 when a picture may be shown now.
SHELL_C_API int shell_may_present(int now_ms, int last_present_ms, int calm, int changing_alone);
// The look after `look` (F3), and the look's name for the settings ("sharp").
SHELL_C_API int shell_next_look(int look);
SHELL_C_API const char* shell_look_name(int look);
// The note text when a look cannot be drawn at this layout ("" when it can):
// scan lines in a window with under two rows per picture row.
SHELL_C_API const char* shell_look_note(void);
// Colour i (0..15) as shown, 0xRRGGBB, normal or high contrast.
SHELL_C_API int shell_palette(int i, int high_contrast);

#ifdef __cplusplus
}
#endif
