// poker-headless: runs the game with scripted keys, a virtual clock, PNG
// screenshots and a transcript, for tests and automation.
#include "platform/backends/headless/headless.h"
#include "platform/program_flags.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

// Turns the command line into a headless_options, runs the game once through run_headless and maps
// the result to an exit code. Flags are parsed first, then the key script is read whole into
// memory, then the output streams are opened, so a bad flag or an unreadable script stops the
// program before any output file is created. Bad arguments and unusable files go through usage,
// which hands the reason and the info text to usage_error.
static const program_info info = {
    "poker-headless",
    "poker-headless [--seed N] [--keys FILE|-] [--shots DIR] [--transcript FILE|-]\n"
    "                      [--speech FILE|-] [--saves [DIR]]",
    "Plays the game with no window, from a key script, on a virtual clock.\n"
    "  --seed N            seed the shuffle with N in place of the time of day\n"
    "  --keys FILE|-       the key script (- reads standard input)\n"
    "  --shots DIR         write the script's screenshots into DIR\n"
    "  --transcript FILE|- write what is drawn and read (- writes standard output)\n"
    "  --speech FILE|-     write what the narrator says, one utterance a line\n",
};

static int usage(const std::string& why)
{
    return usage_error(info, why);
}

// Copies raw bytes, whitespace included. Reaching the end of input is not an error, so an empty
// script succeeds and leaves out empty.
static bool read_all(std::istream& in, std::string& out)
{
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int main(int argc, char** argv)
{
    headless_options options;
    std::string keys_path, transcript_path, speech_path;
    for (int i = 1; i < argc; i++) {
        flag_result shared = take_shared_flag(info, argc, argv, i);
        if (shared == flag_result::exit_ok)
            return 0;
        if (shared == flag_result::exit_error)
            return 2;
        if (shared == flag_result::taken)
            continue;
        std::string a = argv[i];
        // The name is checked before the value, so a misspelt last flag is reported as unknown,
        // not as lacking a value.
        if (a != "--seed" && a != "--keys" && a != "--shots" && a != "--transcript" &&
            a != "--speech")
            return usage("unknown flag '" + a + "'");
        if (i + 1 >= argc)
            return usage("flag '" + a + "' needs a value");
        std::string v = argv[++i];
        if (a == "--seed") {
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so a stale value
            // would reject a good seed.
            errno = 0;
            long seed = std::strtol(v.c_str(), &end, 10);
            // "12x" fails because end stops at the x; "-5" parses but is negative.
            if (v.empty() || *end != '\0' || errno != 0 || seed < 0)
                return usage("bad seed '" + v + "'");
            options.seed = seed;
        } else if (a == "--keys") {
            keys_path = v;
        } else if (a == "--shots") {
            options.shots_dir = v;
        } else if (a == "--speech") {
            speech_path = v;
        } else {
            transcript_path = v;
        }
    }

    if (!keys_path.empty()) {
        bool ok;
        if (keys_path == "-") {
            ok = read_all(std::cin, options.keys);
        } else {
            std::ifstream in(keys_path, std::ios::binary);
            ok = in && read_all(in, options.keys);
        }
        if (!ok)
            return usage("cannot read key script '" + keys_path + "'");
    }

    // Declared outside the branches because options keeps a pointer to the stream, which must stay
    // alive until after the run and the final flush.
    std::ofstream transcript_file;
    if (transcript_path == "-") {
        options.transcript = &std::cout;
    } else if (!transcript_path.empty()) {
        transcript_file.open(transcript_path, std::ios::binary);
        if (!transcript_file)
            return usage("cannot write transcript '" + transcript_path + "'");
        options.transcript = &transcript_file;
    }

    std::ofstream speech_file;
    if (speech_path == "-") {
        // With "-" for both flags, speech and transcript share standard output.
        options.speech = &std::cout;
    } else if (!speech_path.empty()) {
        speech_file.open(speech_path, std::ios::binary);
        if (!speech_file)
            return usage("cannot write speech '" + speech_path + "'");
        options.speech = &speech_file;
    }

    headless_result r = run_headless(options);
    if (r.status == 2) {
        std::fprintf(stderr, "poker-headless: %s\n", r.error.c_str());
        return 2;
    }
    // The pointer is tested because it is set only when the flag named a destination.
    if (options.transcript)
        options.transcript->flush();
    if (options.speech)
        options.speech->flush();
    return 0;
}
