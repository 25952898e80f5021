// The console keyboard as the old PC's C library offered it: one key code per
// read, no echo. Extended keys arrive as two codes, 0 and then the scan code.
#pragma once

// Blocks until a key is queued and returns its code (0..255).
int getch();
// Non-zero when a key is waiting; never consumes it.
int kbhit();
