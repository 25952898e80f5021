// Copies of the game saving into one folder at the same time, as separate
// poker-headless processes: every save announced with "GAME SAVED!" must be
// found in the folder afterwards, in a slot the directory still lists.
#include "harness.h"

#include <gtest/gtest.h>

#include "save_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Plays one round, so that the in-game menu with "Save Game" is up.
const char* const round_keys = "x <enter> 1<enter> <enter> <wait:3000> x\n";

// The in-game menu's "Save Game", then the slot: slot 0 as the chooser opens
// on it, or the last row (the arrow wraps up to it), which is the empty slot.
// The name editor starts with the old name: it is erased first.
std::string save_keys(bool over_slot_0, const std::string& name)
{
    std::string keys = "<down><down><enter> ";
    keys += over_slot_0 ? "<enter> " : "<up><enter> ";
    for (int i = 0; i < 15; i++)
        keys += "<bksp>";
    return keys + name + "<enter> <wait:6000>\n";
}

struct player {
    bool over_slot_0;                // saves one game again and again, else a new game each time
    std::vector<std::string> names;  // one save each, in order
    std::string transcript_path;
    pid_t pid = -1;
};

// Starts a copy of the game; extra_env adds to the environment, and its
// stderr goes to err_path when one is given.
pid_t start_player(const std::string& folder, const std::string& keys_path,
                   const std::string& transcript_path, int seed,
                   const std::vector<std::string>& extra_env = {}, const std::string& err_path = "")
{
    std::string program = std::string(POKER_BINARY_DIR) + "/poker-headless";
    std::string seed_text = std::to_string(seed);
    std::vector<std::string> args = {program,   "--seed", seed_text,      "--keys",       keys_path,
                                     "--saves", folder,   "--transcript", transcript_path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text(extra_env);
    std::vector<char*> envp;
    for (std::string& e : env_text)
        envp.push_back(e.data());
    for (char** e = environ; *e; e++)
        envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!err_path.empty())
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// The name line of each game file the directory lists, by slot ("" for none).
std::vector<std::string> listed_games(const fs::path& folder, int& directory)
{
    std::string master = file_bytes((folder / "master.sve").string());
    directory = !master.empty() && master[0] >= '0' && master[0] <= '9' ? master[0] - '0' : -1;
    std::vector<std::string> names(10);
    for (int slot = 0; slot <= directory; slot++) {
        std::string bytes =
            file_bytes((folder / ("game" + std::to_string(slot) + ".sve")).string());
        if (bytes != "<missing>")
            names[slot] = bytes.substr(0, bytes.find('\r'));
    }
    return names;
}

// The game each of a player's choosers showed on the row the player then
// took, where it showed one: a game the player saw and chose to save over is
// replaced, not lost. The rows are drawn at x 85 before the chooser's first key.
std::vector<std::string> games_chosen_over(const std::string& transcript, bool over_slot_0)
{
    std::vector<std::string> out;
    bool in_chooser = false;
    std::string last_row;
    for (const event& e : read_transcript(transcript)) {
        if (e.kind == event::text && e.str == "Select slot:") {
            in_chooser = true;
            last_row.clear();
        } else if (in_chooser && e.kind == event::text && e.x == 85) {
            if (!over_slot_0 || last_row.empty())
                last_row = e.str;  // slot 0 is the first row, the empty slot the last
        } else if (in_chooser && e.kind == event::key) {
            in_chooser = false;
            if (last_row != "Empty Slot")
                out.push_back(last_row);
        }
    }
    return out;
}

// Three copies on one folder, rounds times: one game saved twenty times over
// slot 0 while two others each save four new games into what their chooser
// shows as the empty slot. extra_env goes to every copy.
void race(const fs::path& dir, int rounds, const std::vector<std::string>& extra_env)
{
    int lost = 0, announced = 0, hidden = 0, seen_and_replaced = 0;
    for (int round = 0; round < rounds; round++) {
        fs::path folder = dir / ("round" + std::to_string(round));
        fs::create_directory(folder);
        // A game in slot 0 already, so the first player always saves over a filled slot.
        put_file((folder / "master.sve").string(), "0\r\n");
        put_file((folder / "game0.sve").string(), game("Before", 0, "100"));

        std::vector<player> players(3);
        players[0].over_slot_0 = true;
        for (int i = 1; i <= 20; i++)
            players[0].names.push_back("A" + std::to_string(i));
        for (int p = 1; p <= 2; p++) {
            players[p].over_slot_0 = false;
            for (int i = 1; i <= 4; i++)
                players[p].names.push_back(std::string(1, static_cast<char>('A' + p)) +
                                           std::to_string(i));
        }
        for (size_t p = 0; p < players.size(); p++) {
            std::string keys = round_keys;
            for (const std::string& name : players[p].names)
                keys += save_keys(players[p].over_slot_0, name);
            std::string keys_path = (dir / ("keys" + std::to_string(p))).string();
            put_file(keys_path, keys);
            players[p].transcript_path =
                (dir / ("transcript" + std::to_string(round) + "_" + std::to_string(p))).string();
            players[p].pid = start_player(folder.string(), keys_path, players[p].transcript_path,
                                          round * 10 + static_cast<int>(p), extra_env);
            ASSERT_GT(players[p].pid, 0);
        }
        for (player& p : players) {
            int status = 0;
            ASSERT_EQ(waitpid(p.pid, &status, 0), p.pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }

        int directory = -1;
        std::vector<std::string> listed = listed_games(folder, directory);
        for (const auto& e : fs::directory_iterator(folder)) {
            std::string n = e.path().filename().string();
            // A game file the directory does not reach is hidden from every chooser.
            if (n.size() == 9 && n.rfind("game", 0) == 0 && n[4] - '0' > directory)
                hidden++;
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << "left behind: " << n;
            EXPECT_NE(n, "poker.lock") << "the lock file was left behind";
        }
        std::vector<std::string> replaced;
        for (const player& p : players)
            for (const std::string& g :
                 games_chosen_over(file_bytes(p.transcript_path), p.over_slot_0))
                if (g[0] != 'A' && g != "Before")
                    replaced.push_back(g);
        seen_and_replaced += static_cast<int>(replaced.size());
        for (const player& p : players) {
            int saved =
                count_of(messages_of(texts_of(file_bytes(p.transcript_path))), "GAME SAVED!");
            EXPECT_EQ(saved, static_cast<int>(p.names.size())) << "round " << round;
            announced += saved;
            // The one game saved over and over must end as its last save, in slot 0.
            if (p.over_slot_0) {
                lost += listed[0] != p.names.back();
                continue;
            }
            for (const std::string& name : p.names) {
                int found = 0;
                for (const std::string& l : listed)
                    found += l == name;
                bool seen = std::find(replaced.begin(), replaced.end(), name) != replaced.end();
                lost += found != 1 && !seen;
            }
        }
    }
    EXPECT_EQ(announced, rounds * 28);
    EXPECT_EQ(lost, 0) << "saves lost in " << rounds << " rounds";
    EXPECT_EQ(hidden, 0) << "game files above the directory's number";
    // A chooser drawn while another copy saves may show its new game on the
    // last row; the players here then save over it, as a player may.
    std::printf("%d announced saves, %d lost, %d games seen on the chooser and saved over\n",
                announced, lost, seen_and_replaced);
}

class SaveRace : public temp_dir_test {};

TEST_F(SaveRace, NoAnnouncedSaveIsLost) { race(dir, 25, {}); }

// Mended: where flock fails as on NFS without its lock service, every save
// used to end at once without a word; a lock file made exclusively holds the
// folder instead, and the same race loses nothing.
TEST_F(SaveRace, FoldersThatCannotFlockLoseNoSave)
{
    for (const char* error : {"ENOLCK", "EBADF", "EINVAL", "EOPNOTSUPP"}) {
        SCOPED_TRACE(error);
        fs::path sub = dir / error;
        fs::create_directory(sub);
        race(sub, 2,
             {std::string("LD_PRELOAD=") + POKER_FLOCK_SHIM,
              std::string("POKER_SHIM_FLOCK=") + error, "ASAN_OPTIONS=verify_asan_link_order=0"});
    }
}

// Where flock cannot lock, what stands at poker.lock: a lock left by a
// copy that is gone, or by one far older than any save, is taken over; a
// link is refused with words and what it points to stays; a lock of a live
// copy makes the save give up after some seconds, with words.
TEST_F(SaveRace, LockFilesLeftOrPlanted)
{
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string live = std::to_string(getpid()) + " " + host + "\n";
    put_file((dir / "victim").string(), "keep me");
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool saved;
        const char* told;  // part of the notice on stderr
    } cases[] = {
        {"left by a copy that is gone",
         [&](const fs::path& f) {
             put_file((f / "poker.lock").string(), std::to_string(gone) + " " + host + "\n");
         },
         true, nullptr},
        {"a minute old",
         [&](const fs::path& f) {
             put_file((f / "poker.lock").string(), live);
             fs::last_write_time(f / "poker.lock",
                                 fs::file_time_type::clock::now() - std::chrono::minutes(1));
         },
         true, nullptr},
        {"a link", [&](const fs::path& f) { fs::create_symlink(dir / "victim", f / "poker.lock"); },
         false, "Game not saved: something other than a lock file stands at poker.lock"},
        {"a folder", [&](const fs::path& f) { fs::create_directory(f / "poker.lock"); }, false,
         "Game not saved: something other than a lock file stands at poker.lock"},
        {"held by a live copy",
         [&](const fs::path& f) { put_file((f / "poker.lock").string(), live); }, false,
         "Game not saved: another copy of the game held the saved games too long."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path folder = dir / ("case" + std::to_string(n++));
        fs::create_directory(folder);
        c.plant(folder);
        std::string keys_path = (dir / "keys").string(), err = (dir / "err").string();
        put_file(keys_path, std::string(round_keys) + save_keys(false, "Zed"));
        pid_t pid =
            start_player(folder.string(), keys_path, (dir / "t").string(), 5,
                         {std::string("LD_PRELOAD=") + POKER_FLOCK_SHIM, "POKER_SHIM_FLOCK=ENOLCK",
                          "ASAN_OPTIONS=verify_asan_link_order=0"},
                         err);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        int shown =
            count_of(messages_of(texts_of(file_bytes((dir / "t").string()))), "GAME SAVED!");
        EXPECT_EQ(shown, c.saved ? 1 : 0);
        EXPECT_EQ(file_bytes((folder / "game0.sve").string()).rfind("Zed\r\n", 0) == 0, c.saved);
        std::string told = file_bytes(err);
        if (c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        EXPECT_EQ(file_bytes((dir / "victim").string()), "keep me");
        if (c.saved) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "poker.lock")));
        }
    }
}

// Saves cut off by a kill at random moments leave their temporaries; the
// next save removes them all and finds every game file whole.
TEST_F(SaveRace, TemporariesOfKilledSavesGoWithTheNextSave)
{
    fs::path folder = dir / "saves";
    fs::create_directory(folder);
    put_file((folder / "master.sve").string(), "0\r\n");
    put_file((folder / "game0.sve").string(), game("Before", 0, "100"));
    std::string keys = round_keys;
    for (int i = 1; i <= 30; i++)
        keys += save_keys(true, "K" + std::to_string(i));
    std::string keys_path = (dir / "keys").string();
    put_file(keys_path, keys);
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().find(".tmp") != std::string::npos;
        return n;
    };

    std::mt19937 gen(7);
    int left = 0;
    for (int kill = 0; kill < 30; kill++) {
        pid_t pid = start_player(folder.string(), keys_path, (dir / "t").string(), kill);
        ASSERT_GT(pid, 0);
        usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(gen));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    left = temporaries();

    // One save, run to its end.
    put_file(keys_path, std::string(round_keys) + save_keys(true, "Last"));
    pid_t pid = start_player(folder.string(), keys_path, (dir / "t").string(), 99);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(temporaries(), 0) << left << " were left by the kills";
    // The money is the round's: only the name and the setting are known here.
    EXPECT_EQ(file_bytes((folder / "game0.sve").string()).rfind("Last\r\n0\r\n", 0), 0u);
    EXPECT_EQ(file_bytes((folder / "master.sve").string()), "0\r\n");
    std::printf("%d temporaries left by 30 killed runs, %d after the next save\n", left,
                temporaries());
}

}  // namespace
