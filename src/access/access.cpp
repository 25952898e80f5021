// Hangs presses and the narrator on the run: a clear forgets the zones, a
// wait lands the presses made meanwhile and lets the narrator speak.
#include "access/access.h"
#include "access/cues.h"
#include "access/press.h"
#include "access/press_run.h"
#include "platform/listener.h"

namespace {

void on_wait()
{
    press_asked();
    narrator_wait();
}

const run_listener listener = [] {
    run_listener l;
    l.on_clear = press_clear;
    l.on_wait = on_wait;
    l.on_key = press_key_taken;
    l.on_stop = narrator_stop;
    return l;
}();

}  // namespace

void access_start(speech_sink* sink)
{
    press_start();
    narrator_start(sink);
    cues_hear_notices();
    platform_listen(&listener);
}
