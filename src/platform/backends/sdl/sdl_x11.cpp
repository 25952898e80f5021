// Asks X whether a window manager runs. Without one nobody acts on a
// full-screen request, and SDL would draw for a size the window never gets.
#include "platform/backends/sdl/sdl_window.h"

#if POKER_HAVE_X11
#include <SDL_syswm.h>
#endif

bool window_manager_present(SDL_Window* window)
{
#if POKER_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;  // not X: the compositor handles full screen itself
    Display* d = info.info.x11.display;
    // An EWMH window manager names its check window on the root window.
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                    &type, &format, &items, &after, &data) == Success &&
        type != None && items > 0;
    if (data)
        XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}
