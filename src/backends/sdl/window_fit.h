// The window's opening size and place, chosen from the display's usable area
// and the size the last run left: plain ints, no SDL (window_fit.cpp).
#pragma once

// The display's usable area (without panels and docks); known is false where
// the system could not say.
struct usable_area {
    bool known = false;
    int width = 0, height = 0;
};

// The last run's size outside full screen and its full-screen state; known is
// false when there is no usable settings file.
struct remembered_size {
    bool known = false;
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct opening_size {
    int width = 0, height = 0;
    int factor = 1;           // the picture's whole factor; 0 for a remembered size
    bool remembered = false;  // the last run's size is used, and its full-screen state
    bool fullscreen = false;  // to go full screen once the window shows
};

// The largest whole factor at which the screen fits the given area (at least 1).
int whole_factor(int width, int height);

// The size the window opens at, centred on the display: the last run's while
// it still fits the usable area (or nothing says what that is), otherwise the
// largest whole factor of the screen that fits the area (1 without an area).
opening_size choose_opening_size(usable_area desk, remembered_size saved);

// Once the window shows, the frame and title bar count too: a default size
// steps down to the largest whole factor at which picture and frame both fit.
// Returns true, with the new size in width and height, when the window must
// shrink and be centred again; false when it stays as it opened.
bool step_down_for_frame(const opening_size& opened, usable_area desk, int top, int left,
                         int bottom, int right, int& width, int& height);
