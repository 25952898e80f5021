// The poker-headless binary's own errors: unreadable scripts, outputs that
// cannot be written, a bad screenshot folder. Each case runs the real binary.
#include "save_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct outcome {
    int status = -1;
    std::string out, err;
};

// Runs poker-headless with the given arguments, a bash fragment that may hold
// redirections of its own, in the current folder; stdout goes to out.txt
// unless the fragment closes it.
outcome run_runner(const std::string& args)
{
    std::string line = "'" POKER_BINARY_DIR "/poker-headless' " + args;
    if (args.find(">&-") == std::string::npos)
        line += " >out.txt";
    put_file("run.sh", line + " 2>err.txt\n");
    int raw = std::system("bash run.sh");
    outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = file_bytes("out.txt");
    o.err = file_bytes("err.txt");
    return o;
}

class RunnerErrors : public temp_dir_test {};

TEST_F(RunnerErrors, EachFailureIsReportedWithItsStatus)
{
    put_file("round.keys", "x <enter> 1 <enter> <enter> x <esc>\n");
    put_file("empty.keys", "");
    put_file("a_file", "not a folder");
    std::string many;  // enough keys that the transcript outgrows any buffer
    for (int i = 0; i < 3000; i++)
        many += "1<enter><enter>x<enter>\n";
    put_file("many.keys", "x <enter>\n" + many);
    ASSERT_EQ(std::system("mkdir a_folder"), 0);
    // Waits of an hour each while the result banner runs, a thousand of them.
    std::string waits = "x <enter> 1<enter> <enter> <wait:3000>\n";
    for (int i = 0; i < 1000; i++)
        waits += "<wait:3600000>\n";
    put_file("waits.keys", waits);
    // 1,300 rounds with a 3 s wait each, taken at the bet, where the game waits
    // on a key: far more than an hour of waits, a few seconds of drawing a round.
    std::string rounds = "x <enter>\n";
    for (int i = 0; i < 1300; i++)
        rounds += "<wait:3000> 1<enter> <enter> x <enter>\n";
    put_file("rounds.keys", rounds);
    // Taken while the title waits on a key: the clock jumps at once.
    put_file("hour.keys", "<wait:1800000> <wait:1800000> x <esc>\n");

    struct {
        const char* what;
        const char* args;
        int status;
        const char* message;  // a part of what stderr says
        bool game_ran;        // the transcript in out.txt got its first line
    } cases[] = {
        {"keys: a folder", "--keys a_folder --transcript -", 2,
         "cannot read key script 'a_folder': it is a folder", false},
        {"keys: missing", "--keys nothing.keys --transcript -", 2,
         "cannot read key script 'nothing.keys': No such file or directory", false},
        // A regular file whose every read fails.
        {"keys: read fails", "--keys /proc/self/mem --transcript -", 2,
         "cannot read the key script: Input/output error", false},
        {"transcript: full disk", "--seed 1 --keys round.keys --transcript /dev/full", 1,
         "cannot write the transcript", false},
        {"transcript: full disk, long run", "--seed 1 --keys many.keys --transcript /dev/full", 1,
         "cannot write the transcript", false},
        {"transcript: closed stdout", "--seed 1 --keys round.keys --transcript - >&-", 1,
         "cannot write the transcript", false},
        {"shots: a folder that cannot be written", "--seed 1 --keys round.keys --shots /proc/self",
         1, "cannot write /proc/self/final.png", false},
        {"shots: a file", "--keys round.keys --shots a_file --transcript -", 2,
         "cannot write screenshots into 'a_file'", false},
        {"shots: a file on the way", "--keys round.keys --shots a_file/shots --transcript -", 2,
         "cannot write screenshots into 'a_file/shots'", false},
        {"script: an hour and a millisecond", "--keys - --transcript - <<<'x <wait:3600001>'", 2,
         "bad token '<wait:3600001>' on line 1: a wait may last one hour (3600000 ms) at most",
         false},
        // A thousand hours of the result banner, which flashes until a key.
        {"script: a thousand hours drawn", "--keys waits.keys --transcript -", 2,
         "the script makes the game draw more than one hour (3600000 ms) of animated time", true},
        {"fine: waits of an hour and more at the title",
         "--seed 1 --keys - --transcript - <<<'<wait:3600000> x <wait:1>'", 0, "", true},
        {"fine: 1,300 rounds with a 3 s wait a round", "--seed 1 --keys rounds.keys --transcript -",
         0, "", true},
        {"fine: waits of one hour in all", "--seed 1 --keys hour.keys --transcript -", 0, "", true},
        {"fine: all in order", "--seed 1 --keys round.keys --shots a_folder --transcript -", 0, "",
         true},
        {"fine: a missing folder is made", "--seed 1 --keys round.keys --shots new/shots", 0, "",
         false},
        {"fine: script from a pipe", "--seed 1 --keys <(cat round.keys) --transcript -", 0, "",
         true},
    };
    for (const auto& c : cases) {
        std::remove("out.txt");
        std::remove("a_folder/final.png");
        outcome o = run_runner(c.args);
        EXPECT_EQ(o.status, c.status) << c.what << "\n" << o.err;
        if (*c.message)
            EXPECT_NE(o.err.find(std::string("poker-headless: ") + c.message), std::string::npos)
                << c.what << "\n"
                << o.err;
        else
            EXPECT_EQ(o.err, "") << c.what;
        bool ran = o.out.rfind("clear\n", 0) == 0;
        EXPECT_EQ(ran, c.game_ran) << c.what << "\n" << o.out.substr(0, 200);
        if (std::string(c.args).find("--shots a_folder") != std::string::npos) {
            EXPECT_NE(file_bytes("a_folder/final.png"), "<missing>") << c.what;
        }
        if (std::string(c.args).find("--shots new/shots") != std::string::npos) {
            EXPECT_NE(file_bytes("new/shots/final.png"), "<missing>") << c.what;
        }
    }
}

}  // namespace
