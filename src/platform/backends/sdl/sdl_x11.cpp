// What the window backend asks of X itself: whether a window manager runs,
// and whether anything waits to be read on the connection.
#include "platform/backends/sdl/sdl_window.h"

#if POKER_HAVE_X11
#include <SDL_syswm.h>
#endif

// Without a window manager nobody acts on a full-screen request, and SDL
// would draw for a size the window never gets.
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

#if POKER_HAVE_X11
#include <poll.h>
#endif

bool x11_connection(SDL_Window* window, x11_link& link)
{
#if POKER_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    link.display = info.info.x11.display;
    link.fd = ConnectionNumber(info.info.x11.display);
    return link.fd >= 0;
#else
    (void)window;
    (void)link;
    return false;
#endif
}

bool x11_wait_for_input(const x11_link& link, int ms)
{
#if POKER_HAVE_X11
    // Events Xlib has read already (while waiting for a reply) make no noise
    // on the socket.
    if (XEventsQueued(static_cast<Display*>(link.display), QueuedAlready) > 0)
        return true;
    pollfd p {link.fd, POLLIN, 0};
    return poll(&p, 1, ms < 0 ? 0 : ms) != 0;  // an error: let SDL look
#else
    (void)link;
    (void)ms;
    return true;
#endif
}
