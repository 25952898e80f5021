// The game window on the Win32 API: delivers its messages and shows the
// pixels the window shell draws (the picture, the key bar, the note line),
// turns key messages into console key codes, and supplies the clock. Only
// this backend's files include the Windows headers.
#pragma once
#include "app/window_keys.h"
#include "platform/backend.h"
#include "shell/shell.h"

#include <windows.h>

#include <string>

class win32_window : public backend {
public:
    // Opens the window; on failure returns false with the reason.
    bool open(std::string& why);
    void close();

    void wait_for_key() override;
    void idle() override;
    void idle_polling_keys() override;
    long millis() override;
    long seconds_of_day() override;

    // The speech rate, remembered with the window's other settings: open()
    // reads the last run's, close() keeps whatever it then is.
    int speech_rate = 0;

    // The window procedure's part (win32_window.cpp).
    LRESULT on_message(HWND hwnd, UINT message, WPARAM w, LPARAM l);

private:
    // The message pump and the waits (win32_waits.cpp).
    // True when any message came.
    bool take_messages();
    // Sleeps until a message comes or ms pass (INFINITE: until a message);
    // false when the time ran out with nothing in the queue.
    bool wait_messages(DWORD ms);
    void rest(DWORD ms, long long every_ms);
    void look(long long every_ms);
    void frame_passed();
    void check_closed() const;
    // Game controllers (win32_pad.cpp): true when a button went down.
    bool poll_pads();
    bool pads_connected() const;

    // The picture (win32_picture.cpp): the shell draws into a DIB section
    // the size of the client area, and only the parts it drew are copied.
    bool dirty();
    void present();
    void paint(HDC dc, const RECT& area);
    bool fetch_target();
    void drop_target();
    void show_now();
    void log_client();

    void set_fullscreen(bool on);
    void window_command_key(window_command c);
    void press(int client_x, int client_y);
    void make_room_for_keybar();

    HWND window = nullptr;
    window_shell shell;
    HDC window_dc = nullptr;  // the window's own (CS_OWNDC)
    HDC memory_dc = nullptr;  // holds the DIB section while it is there
    HBITMAP dib = nullptr;    // null when one of the client's size must be made
    HGDIOBJ old_bitmap = nullptr;
    int client_w = 0, client_h = 0;
    bool log_client_due = false;  // the client area is to be noted in the key log
    bool under_wine = false;      // its window surface reaches X only when asked (show_now)
    long long counter_hz = 1, start_count = 0;
    long long frame_us = 1000000 / 60;  // one display frame; 60 Hz unless the display says
    long long next_frame = 0;           // microseconds: when the next present is due
    unsigned long idle_generation = 0;
    long long last_look = 0, last_input = 0;  // microseconds: the queue last looked at, last busy
    bool closed = false;  // the close button (or Alt+F4): the program ends at the next look
    bool fullscreen = false;
    bool opened = false;  // fully open: its size is worth remembering at close
    WINDOWPLACEMENT windowed {};
    int wheel_rest = 0;           // wheel movement short of a notch, kept for the next
    bool pointer_hidden = false;  // in full screen, from a key until the mouse moves
    LPARAM last_pointer = -1;     // where the last mouse move was
    long long now_us() const;
};

// Keys (win32_keys.cpp): the console codes for a key press (WM_KEYDOWN) and
// for a typed character (WM_CHAR).
void push_keys_for_key(WPARAM virtual_key);
void push_keys_for_char(WPARAM character);
// Types one code as a key would (after any press still waiting) and logs it.
void type_code(int code);
// Whose a key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP) is:
// the game's (its codes, or nothing), the window's own (command is what it
// does, or none for a function key no command takes), or the system's
// (Alt+F4). A key of the window's never reaches the game.
enum class window_key { game, window, system };
window_key window_key_for(UINT message, WPARAM virtual_key, LPARAM flags, window_command& command);
// A press between a Ctrl's down and up makes it no Ctrl alone.
void forget_ctrl_alone();
// Notes a window command in the key log ("command F4").
void log_command(window_command c);
// Notes a press at picture pixel (x, y) that queued n codes, and any line of
// the window's own (wheel notches, where the client area is), in the key log
// the window test reads (POKER_KEY_LOG).
void log_press(int x, int y, int n);
void log_line(const char* line);

// Start-up errors (win32_errors.cpp). Where nothing reads stderr (no console,
// no redirection; the caller knows of no console it attached), catch_stderr
// sends it to a temporary until the end, and caught_stderr gives what came;
// show_startup_error shows the text in a message box when stderr was caught
// so, and notes its first line in the key log ("message ...").
bool stderr_is_read();
void catch_stderr();
std::string caught_stderr();
void show_startup_error(const std::string& text);
