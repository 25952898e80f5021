// The key queue: codes in arrival order, never dropped, never flushed.
#include "platform/console.h"
#include "platform/backend.h"
#include "platform/internal.h"

#include <deque>

// Kept: nothing ever flushes this queue; keys typed while the game runs on its own
// wait for the next screen that reads one, as on the old PC.
static std::deque<unsigned char> queue;

void keys_reset() { queue.clear(); }

void push_key(int code) { queue.push_back(static_cast<unsigned char>(code & 0xFF)); }

int queued_keys() { return static_cast<int>(queue.size()); }

int kbhit()
{
    backend* b = active_backend();
    listeners_wait();
    b->on_key_request();
    if (!queue.empty())
        return 1;
    backend_idle_polling_keys(b);
    return queue.empty() ? 0 : 1;
}

// Kept: one code per read. An extended key's 0 and scan code are two reads, so a
// screen that takes "any key" leaves the second code for the next one.
int getch()
{
    backend* b = active_backend();
    if (queue.empty())
        b->before_key_wait();
    listeners_wait();
    b->on_key_request();
    while (queue.empty())
        backend_wait_for_key(b);
    int code = queue.front();
    queue.pop_front();
    listeners_key();
    b->on_key_read(code);
    return code;
}
