// The headless backend: scripted keys, a virtual clock, PNG shots and a
// transcript of everything drawn. Runs the game (or any function) in-process.
#pragma once
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

// The animated time a script may make the game draw: each virtual
// millisecond that passes while the program runs on its own (a banner that
// flashes until a key, a timed message) costs a drawn pass of real time. A
// wait while the program blocks on a key costs nothing.
constexpr long max_script_drawn_ms = 3600000;

struct headless_options {
    long seed = -1;    // stands in for the time of day; -1: the real time
    std::string keys;  // the key script text, unless keys_file is set
    // A seekable script file, read from the start twice: once to check it
    // whole, once as the keys are typed. Never held in memory.
    std::FILE* keys_file = nullptr;
    std::string shots_dir;  // empty: no screenshots
    std::ostream* transcript = nullptr;
    std::ostream* speech = nullptr;  // what the narrator says, one utterance a line
    std::ostream* cues = nullptr;    // the sound cues heard, one name a line
    bool frames = false;             // transcript: a checksum of the picture before each key read
    // The caller reads the picture itself, during or after the run (tests do).
    // false: only the shots and the frame checksums read it, and a run that
    // asks for neither draws no pixel (the same transcript, far sooner).
    bool caller_reads_picture = true;
    std::function<void()> program;          // empty: the game itself
    std::function<void(int)> random_drawn;  // sees each random value, in order
    // Stops a run whose virtual clock passes this, or that polls this often
    // without reading a key (0: no limit), with status 3: a program that never
    // stops waiting fails a test instead of hanging it.
    long max_virtual_ms = 0;
};

struct headless_result {
    // 0 ran; 1 a transcript or shot could not be written; 2 the script was
    // malformed or could not be read; 3 past max_virtual_ms
    int status = 0;
    std::string error;           // why status is not 0
    bool program_ended = false;  // true: "end program", false: "end keys"
    long virtual_ms = 0;         // the virtual clock when the run ended
};

headless_result run_headless(const headless_options& options);
