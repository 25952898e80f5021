// Hangs presses and the narrator on the run: a clear forgets the zones, a
// wait lets the narrator speak.
#include "access/access.h"
#include "access/press.h"
#include "platform/listener.h"

namespace {

const run_listener listener = [] {
    run_listener l;
    l.on_clear = press_clear;
    l.on_wait = narrator_wait;
    l.on_stop = narrator_stop;
    return l;
}();

}  // namespace

void access_start(speech_sink* sink)
{
    press_clear();
    narrator_start(sink);
    platform_listen(&listener);
}
