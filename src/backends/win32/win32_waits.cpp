// The window's waits: the message pump, presents made only while the game
// waits or polls, rests until the next clock tick or display frame, and the
// clock. Under Wine each look at the message queue is a call to its server,
// so the queue is looked at only when a wait says something came.
#include "backends/win32/win32_window.h"
#include "platform/clock.h"
#include "platform/picture.h"

#include <algorithm>
#include <ctime>

namespace {

// Whole milliseconds from now to `due`, rounded up: a wait may end late, not early.
DWORD ms_until(long long due, long long now)
{
    return due > now ? static_cast<DWORD>((due - now + 999) / 1000) : 0;
}

// While a note shows, a key wait wakes this often to let it run out.
constexpr DWORD note_wake_ms = 200;
// A controller connected: how often a key wait reads it.
constexpr long pad_look_ms = 30;
// How often rests look at the queue: while the game only reads the clock
// (it reads no key before the wait ends), and while it draws and polls keys.
constexpr long long clock_look_ms = 200, polling_look_ms = 50;
// For this long after something came, every rest looks.
constexpr long long lively_us = 250000;

}  // namespace

long long win32_window::now_us() const
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    long long t = c.QuadPart - start_count;
    return t / counter_hz * 1000000 + t % counter_hz * 1000000 / counter_hz;
}

bool win32_window::take_messages()
{
    bool any = false;
    MSG m;
    // No yield when the queue is empty: the waits here rest on their own.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (m.message == WM_QUIT) {
            closed = true;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
        any = true;
    }
    if (poll_pads())
        any = true;
    return any;
}

bool win32_window::wait_messages(DWORD ms)
{
    // Nothing runs while it waits: the thread sleeps until a message or the time.
    return MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
        WAIT_TIMEOUT;
}

void win32_window::check_closed() const
{
    if (closed)
        throw program_end {0};
}

void win32_window::wait_for_key()
{
    take_messages();
    check_closed();
    if (dirty())
        present();
    while (queued_keys() == 0) {
        // A note on the note line runs out on its own, and the one switch's
        // light moves on: look again now and then.
        long wake = shell.wake_within_ms();
        // A controller is read as messages are taken: often enough to feel
        // at once, seldom enough to cost nothing.
        if (pads_connected() && (wake <= 0 || wake > pad_look_ms))
            wake = pad_look_ms;
        bool noting = !shell.note_text(millis()).empty();
        if (wait_messages(wake > 0 ? static_cast<DWORD>(wake) : noting ? note_wake_ms : INFINITE))
            take_messages();
        check_closed();
        if (dirty())
            present();
    }
}

void win32_window::idle()
{
    int before = queued_keys();
    look(clock_look_ms);
    check_closed();
    if (dirty() && now_us() >= next_frame)
        present();
    if (queued_keys() != before)
        return;
    // Nothing new. While the game draws (an animation) a short rest keeps
    // its pace. While it only polls, the clock it reads cannot move before
    // the next tick, so rest until then, or until a due present: busy waits
    // behave as written and cost next to nothing.
    unsigned long generation = framebuffer_generation();
    bool drawing = generation != idle_generation;
    idle_generation = generation;
    if (drawing) {
        rest(1, polling_look_ms);
        return;
    }
    long long since_start_ms = now_us() / 1000;
    DWORD timeout = static_cast<DWORD>(CLOCK_TICK_MS - since_start_ms % CLOCK_TICK_MS);
    if (dirty())
        timeout = std::min<DWORD>(timeout, std::max<DWORD>(1, ms_until(next_frame, now_us())));
    rest(timeout, clock_look_ms);
    check_closed();
}

// A plain sleep, then a look at the queue if it is due: a wait on the queue
// itself costs Wine's server two or three calls, a sleep none.
void win32_window::rest(DWORD ms, long long every_ms)
{
    Sleep(ms);
    look(every_ms);
}

// The queue is looked at every `every_ms`, and at every chance for a while
// once something came (a key pressed, the mouse moved), so what comes is
// taken soon after: each look is a call to Wine's server or two.
void win32_window::look(long long every_ms)
{
    long long now = now_us();
    if (now - last_look < every_ms * 1000 && now - last_input >= lively_us)
        return;
    last_look = now;
    if (take_messages())
        last_input = now;
}

// The banner and the broke screen draw a whole pass and then poll the keys,
// over and over with no pause. Only the picture at each display frame can be
// seen, so each pass is shown at the next frame and the program rests until
// then: one pass, one present and one wake-up a frame.
void win32_window::idle_polling_keys()
{
    unsigned long generation = framebuffer_generation();
    if (generation == idle_generation) {
        idle();
        return;
    }
    idle_generation = generation;
    int before = queued_keys();
    rest(ms_until(next_frame, now_us()), polling_look_ms);
    check_closed();
    if (queued_keys() != before)
        return;  // the program reads it at once: no need to show this pass
    // Calm: a picture changing on its own is shown a few times a second; the
    // passes not shown still keep the frames' pace (no busy loop).
    if (dirty() && shell.may_present(millis(), true))
        present();
    else
        frame_passed();
}

// The next frame is one frame after this one's due time, not after the
// present itself: waits end up to a millisecond late, and would otherwise
// lose a frame now and then.
void win32_window::frame_passed()
{
    long long now = now_us();
    next_frame = now - next_frame < frame_us ? next_frame + frame_us : now + frame_us;
}

long win32_window::millis() { return static_cast<long>(now_us() / 1000); }

long win32_window::seconds_of_day() { return static_cast<long>(std::time(nullptr)); }
