// The game's entry point: what a backend's own main (window, browser, headless
// run) calls once the platform is started, and what it returns from at the end.
#pragma once

void poker_main();
