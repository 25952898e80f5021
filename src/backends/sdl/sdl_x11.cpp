// What the window backend asks of X itself: whether a window manager runs,
// and whether anything waits to be read on the connection.
#include "backends/sdl/sdl_window.h"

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
#include <time.h>
#endif
#if POKER_HAVE_XSHM
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

struct x11_image {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment {};
    SDL_Surface* surface = nullptr;  // over the same pixels
    int completion = 0;              // the event type of "the server has read it"
    bool pending = false;            // shown, and the server has not said it has read it
};

namespace {

bool attach_failed = false;
int note_attach_error(Display*, XErrorEvent*)
{
    attach_failed = true;
    return 0;
}

// Takes the server's word that it has read the picture from the events
// Xlib has read already. Only from the front of the queue: Xlib's searches
// read and flush the connection each time they find nothing.
void take_completions(x11_image& m)
{
    XEvent e;
    while (XEventsQueued(m.display, QueuedAlready) > 0) {
        XPeekEvent(m.display, &e);
        if (e.type != m.completion)
            break;
        XNextEvent(m.display, &e);
        m.pending = false;
    }
}

// Reads what the server has sent, without a system call when it sent nothing.
void read_connection(Display* d)
{
    pollfd p {ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, 0) != 0)
        XEventsQueued(d, QueuedAfterReading);
}

void free_image(x11_image* m)
{
    if (m->surface)
        SDL_FreeSurface(m->surface);
    if (m->image) {
        m->image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(m->image);
    }
    if (m->segment.shmaddr && m->segment.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(m->segment.shmaddr);
    if (m->gc)
        XFreeGC(m->display, m->gc);
    delete m;
}

}  // namespace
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

bool x11_wait_for_input(x11_link& link, int ms)
{
#if POKER_HAVE_X11
    Display* d = static_cast<Display*>(link.display);
#if POKER_HAVE_XSHM
    if (link.image && link.image->pending)
        take_completions(*link.image);
    if (link.image && link.image->pending) {
        if (ms > 0) {
            timespec t {ms / 1000, (ms % 1000) * 1000000L};
            nanosleep(&t, nullptr);
        }
        if (XEventsQueued(d, QueuedAlready) == 0)
            read_connection(d);
        take_completions(*link.image);
        return XEventsQueued(d, QueuedAlready) > 0;
    }
#endif
    // Events Xlib has read already (while waiting for a reply) make no noise
    // on the socket.
    if (XEventsQueued(d, QueuedAlready) > 0)
        return true;
    pollfd p {link.fd, POLLIN, 0};
    return poll(&p, 1, ms < 0 ? 0 : ms) != 0;  // an error: let SDL look
#else
    (void)link;
    (void)ms;
    return true;
#endif
}

SDL_Surface* x11_open_image(SDL_Window* window, x11_link& link)
{
    x11_close_image(link);
#if POKER_HAVE_XSHM
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!link.display || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* d = info.info.x11.display;
    if (!XShmQueryExtension(d))
        return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, info.info.x11.window, &attributes))
        return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (w <= 0 || h <= 0)
        return nullptr;

    auto* m = new x11_image;
    m->display = d;
    m->window = info.info.x11.window;
    m->completion = XShmGetEventBase(d) + ShmCompletion;
    m->segment.shmid = -1;
    m->image =
        XShmCreateImage(d, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                        nullptr, &m->segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (m->image)
        m->segment.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(m->image->bytes_per_line) * m->image->height,
                   IPC_CREAT | 0600);
    if (m->segment.shmid < 0) {
        free_image(m);
        return nullptr;
    }
    m->segment.shmaddr = static_cast<char*>(shmat(m->segment.shmid, nullptr, 0));
    bool attached = false;
    if (m->segment.shmaddr != reinterpret_cast<char*>(-1)) {
        m->image->data = m->segment.shmaddr;
        m->segment.readOnly = False;
        // A server on another machine refuses the segment, and says so only
        // in an error that comes later: wait for it here.
        XSync(d, False);
        attach_failed = false;
        XErrorHandler old = XSetErrorHandler(note_attach_error);
        attached = XShmAttach(d, &m->segment) && (XSync(d, False), !attach_failed);
        XSetErrorHandler(old);
    }
    // Marked for removal at once: the segment goes when the game and the
    // server let go of it, however the game ends.
    shmctl(m->segment.shmid, IPC_RMID, nullptr);
    if (attached)
        m->surface = SDL_CreateRGBSurfaceFrom(
            m->image->data, w, h, m->image->bits_per_pixel, m->image->bytes_per_line,
            static_cast<Uint32>(m->image->red_mask), static_cast<Uint32>(m->image->green_mask),
            static_cast<Uint32>(m->image->blue_mask), 0);
    if (m->surface)
        m->gc = XCreateGC(d, m->window, 0, nullptr);
    if (!m->gc) {
        if (attached) {
            XShmDetach(d, &m->segment);
            XSync(d, False);
        }
        free_image(m);
        return nullptr;
    }
    link.image = m;
    return m->surface;
#else
    (void)window;
    return nullptr;
#endif
}

void x11_close_image(x11_link& link)
{
#if POKER_HAVE_XSHM
    x11_image* m = link.image;
    if (!m)
        return;
    link.image = nullptr;
    XShmDetach(m->display, &m->segment);
    XSync(m->display, False);
    free_image(m);
#else
    (void)link;
#endif
}

void x11_finish_showing(x11_link& link)
{
#if POKER_HAVE_XSHM
    x11_image* m = link.image;
    if (!m || !m->pending)
        return;
    take_completions(*m);
    if (m->pending) {
        read_connection(m->display);
        take_completions(*m);
    }
    if (m->pending) {
        // Not yet, or SDL's pump took the word: a round trip settles it.
        XSync(m->display, False);
        take_completions(*m);
        m->pending = false;
    }
#else
    (void)link;
#endif
}

void x11_show(x11_link& link, const SDL_Rect* parts, int n)
{
#if POKER_HAVE_XSHM
    x11_image* m = link.image;
    if (!m)
        return;
    int last = -1;
    for (int i = 0; i < n; i++)
        if (parts[i].w > 0 && parts[i].h > 0)
            last = i;
    if (last < 0)
        return;
    // The server takes requests in order: its word on the last covers all.
    for (int i = 0; i <= last; i++) {
        const SDL_Rect& p = parts[i];
        if (p.w > 0 && p.h > 0)
            XShmPutImage(m->display, m->window, m->gc, m->image, p.x, p.y, p.x, p.y,
                         static_cast<unsigned>(p.w), static_cast<unsigned>(p.h), i == last);
    }
    XFlush(m->display);
    m->pending = true;
#else
    (void)link;
    (void)parts;
    (void)n;
#endif
}
