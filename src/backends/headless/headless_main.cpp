// poker-headless: runs the game with scripted keys, a virtual clock, PNG
// screenshots and a transcript, for tests and automation.
#include "app/program_flags.h"
#include "backends/headless/headless.h"
#include "trainer/trainer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

static const program_info info = {
    "poker-headless",
    "poker-headless [--seed N] [--keys FILE|-] [--shots DIR] [--transcript FILE|-]\n"
    "                      [--speech FILE|-] [--cues FILE|-] [--frames] [--advice FILE|-]\n"
    "                      [--trainer] [--saves [DIR]]",
    "Plays the game with no window, from a key script, on a virtual clock.\n"
    "  --seed N            seed the shuffle with N in place of the time of day\n"
    "  --keys FILE|-       the key script (- reads standard input)\n"
    "  --shots DIR         write the script's screenshots into DIR (made if missing)\n"
    "  --transcript FILE|- write what is drawn and read (- writes standard output)\n"
    "  --speech FILE|-     write what the narrator says, one utterance a line\n"
    "  --cues FILE|-       write the sound cues the window would play, one name a line\n"
    "  --frames            transcript: a checksum of the picture before each key read\n"
    "  --advice FILE|-     write each hand's hold advice and draw odds (percentages)\n"
    "  --trainer           play with the trainer on: each saved game's statistics kept\n"
    "                      beside its slot (gameN.stats, gameN.csv)\n",
};

static int usage(const std::string& why) { return usage_error(info, why); }

// Reads a stream that cannot be read twice (a pipe, the terminal) into memory.
static bool read_all(std::FILE* in, std::string& out, std::string& why)
{
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        out.append(buffer, n);
    if (std::ferror(in)) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// Opens the key script: a plain file is streamed, anything else that reads
// (a pipe, a process substitution) is read whole.
// Mended: a folder or a failed read is reported with exit status 2, not an abort.
static bool open_keys(const std::string& path, headless_options& options, std::FILE*& file,
                      std::string& why)
{
    if (path == "-")
        return read_all(stdin, options.keys, why);
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fileno(file), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        options.keys_file = file;
        return true;
    }
    return read_all(file, options.keys, why);
}

// Mended: the screenshots' folder is made, with its parents, as --saves makes
// its own; a file in its place or a folder that cannot be made is refused
// before the game starts, not found out at the first shot.
static bool shots_folder_ok(const std::string& path, std::string& why)
{
    if (!make_folders(path, why))
        return false;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "it is not a folder";
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    // The transcript goes through std::cout alone: its own buffer is faster.
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // Byte for byte as on Linux: a "\r\n" in the transcript is never doubled.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    headless_options options;
    // Nothing but the shots and the frame checksums reads this run's picture.
    options.caller_reads_picture = false;
    std::string keys_path, transcript_path, speech_path, cues_path, advice_path;
    bool trainer = false;
    for (int i = 1; i < argc; i++) {
        flag_result shared = take_shared_flag(info, argc, argv, i);
        if (shared == flag_result::exit_ok)
            return 0;
        if (shared == flag_result::exit_error)
            return 2;
        if (shared == flag_result::taken)
            continue;
        std::string a = argv[i];
        if (a == "--frames") {
            options.frames = true;
            continue;
        }
        if (a == "--trainer") {
            trainer = true;
            continue;
        }
        if (a != "--seed" && a != "--keys" && a != "--shots" && a != "--transcript" &&
            a != "--speech" && a != "--cues" && a != "--advice")
            return usage("unknown flag '" + a + "'");
        if (i + 1 >= argc)
            return usage("flag '" + a + "' needs a value");
        std::string v = argv[++i];
        if (a == "--seed") {
            char* end = nullptr;
            errno = 0;
            long seed = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || seed < 0)
                return usage("bad seed '" + v + "'");
            options.seed = seed;
        } else if (a == "--keys") {
            keys_path = v;
        } else if (a == "--shots") {
            options.shots_dir = v;
        } else if (a == "--speech") {
            speech_path = v;
        } else if (a == "--cues") {
            cues_path = v;
        } else if (a == "--advice") {
            advice_path = v;
        } else {
            transcript_path = v;
        }
    }

    if (!saves_folder_ready(info))
        return 2;
    std::FILE* keys_file = nullptr;
    if (!keys_path.empty()) {
        std::string why;
        bool ok = open_keys(keys_path, options, keys_file, why);
        if (!ok) {
            if (keys_file)
                std::fclose(keys_file);
            return usage("cannot read key script '" + keys_path + "': " + why);
        }
    }
    if (!options.shots_dir.empty()) {
        std::string why;
        if (!shots_folder_ok(options.shots_dir, why))
            return usage("cannot write screenshots into '" + options.shots_dir + "': " + why);
    }

    // A long run writes megabytes: in large writes, not one every 8 KB.
    std::vector<char> transcript_buffer(1 << 20);
    std::ofstream transcript_file;
    transcript_file.rdbuf()->pubsetbuf(transcript_buffer.data(),
                                       static_cast<std::streamsize>(transcript_buffer.size()));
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
        options.speech = &std::cout;
    } else if (!speech_path.empty()) {
        speech_file.open(speech_path, std::ios::binary);
        if (!speech_file)
            return usage("cannot write speech '" + speech_path + "'");
        options.speech = &speech_file;
    }

    std::ofstream cues_file;
    if (cues_path == "-") {
        options.cues = &std::cout;
    } else if (!cues_path.empty()) {
        cues_file.open(cues_path, std::ios::binary);
        if (!cues_file)
            return usage("cannot write cues '" + cues_path + "'");
        options.cues = &cues_file;
    }
    std::ofstream advice_file;
    std::ostream* advice = nullptr;
    if (advice_path == "-") {
        advice = &std::cout;
    } else if (!advice_path.empty()) {
        advice_file.open(advice_path, std::ios::binary);
        if (!advice_file)
            return usage("cannot write advice '" + advice_path + "'");
        advice = &advice_file;
    }
    if (advice || trainer) {
        trainer_start();
        trainer_set_on(trainer);
        trainer_report_to(advice);
    }

    headless_result r = run_headless(options);
    if (keys_file)
        std::fclose(keys_file);
    if (options.transcript == &transcript_file) {
        transcript_file.close();
        if (!transcript_file && r.status == 0) {
            r.status = 1;
            r.error = "cannot write the transcript";
        }
    }
    if (options.speech) {
        options.speech->flush();
        if (speech_file.is_open())
            speech_file.close();
        if ((!*options.speech || (speech_file.is_open() && !speech_file)) && r.status == 0) {
            r.status = 1;
            r.error = "cannot write the speech";
        }
    }
    if (options.cues) {
        options.cues->flush();
        if (cues_file.is_open())
            cues_file.close();
        if ((!*options.cues || (cues_file.is_open() && !cues_file)) && r.status == 0) {
            r.status = 1;
            r.error = "cannot write the cues";
        }
    }
    if (advice) {
        advice->flush();
        if (advice_file.is_open())
            advice_file.close();
        if ((!*advice || (advice_file.is_open() && !advice_file)) && r.status == 0) {
            r.status = 1;
            r.error = "cannot write the advice";
        }
    }
    if (r.status != 0) {
        // Mended: a transcript or shot that could not be written no longer ends in silence with
        // status 0.
        std::fprintf(stderr, "poker-headless: %s\n", r.error.c_str());
        return r.status;
    }
    return 0;
}
