// A save folder shared with another copy of the game: what that copy does
// while this one's player types a name, a folder the other copy holds, and
// the temporaries cut-off saves left behind.
#include "access/notice.h"
#include "harness.h"
#include "saves/saves.h"

#include <gtest/gtest.h>

#include "hang_guard.h"
#include "save_test_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SaveShared : public temp_dir_test {};

// A transcript that runs a callback once, at the first line starting with trigger.
class line_watch : public std::streambuf {
public:
    line_watch(std::string t, std::function<void()> a) : trigger(std::move(t)), act(std::move(a)) {}
    std::string text;

protected:
    int overflow(int c) override
    {
        if (c == EOF)
            return 0;
        text += static_cast<char>(c);
        if (c == '\n') {
            size_t start = text.rfind('\n', text.size() - 2);
            start = start == std::string::npos ? 0 : start + 1;
            if (act && text.compare(start, trigger.size(), trigger) == 0) {
                act();
                act = nullptr;
            }
        }
        return c;
    }

private:
    std::string trigger;
    std::function<void()> act;
};

// Runs save_game on keys; another copy's writes happen when the key line
// `when` is read (inside the name editor). Returns the big messages shown.
std::string save_while(const std::string& keys, const std::string& when,
                       std::function<void()> other)
{
    line_watch watch(when, std::move(other));
    std::ostream transcript(&watch);
    headless_options o;
    o.seed = 5;
    o.keys = keys;
    o.transcript = &transcript;
    o.program = [] { save_game(120, 1); };
    must_return("the save", [&] { EXPECT_EQ(run_headless(o).status, 0); });
    return messages_of(texts_of(watch.text));
}

std::string slot_file(int slot) { return "game" + std::to_string(slot) + ".sve"; }

TEST_F(SaveShared, WhatAnotherCopyWroteDuringTheNameIsKept)
{
    struct files {
        std::string master;
        std::vector<int> slots;  // game files there, each named "S<slot>"
    };
    const struct {
        const char* what;
        files before;        // what the chooser shows
        const char* keys;    // the slot chosen, then the name "Zed"
        files other;         // what the other copy writes while "Zed" is typed
        int saved_to;        // -1: not saved
        const char* master;  // the directory afterwards
    } cases[] = {
        {"the empty slot filled meanwhile: the next empty one",
         {"0\r\n", {0}},
         "<up><enter>Zed<enter>",
         {"1\r\n", {1}},
         2,
         "2\r\n"},
        {"slots taken up to the end: the empty one below",
         {"8\r\n", {0, 1, 2, 4, 5, 6, 7, 8}},
         "<up><enter>Zed<enter>",
         {"9\r\n", {9}},
         3,
         "9\r\n"},
        {"every slot taken meanwhile: no save",
         {"8\r\n", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
         "<up><enter>Zed<enter>",
         {"9\r\n", {9}},
         -1,
         "9\r\n"},
        {"a slot seen filled and saved over by the other: saved over again",
         {"1\r\n", {0, 1}},
         "<down><enter><bksp><bksp>Zed<enter>",
         {"1\r\n", {1}},
         1,
         "1\r\n"},
        {"the directory raised meanwhile never goes down",
         {"0\r\n", {0}},
         "<up><enter>Zed<enter>",
         {"5\r\n", {3, 4, 5}},
         1,
         "5\r\n"},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        put_file("master.sve", c.before.master);
        for (int s : c.before.slots)
            put_file(slot_file(s), game("S" + std::to_string(s), 0, "50"));
        std::string shown = save_while(c.keys, "key 90 ", [&] {
            put_file("master.sve", c.other.master);
            for (int s : c.other.slots)
                put_file(slot_file(s), game("O" + std::to_string(s), 0, "70"));
        });
        EXPECT_EQ(shown, c.saved_to >= 0 ? "GAME SAVED!" : "") << c.what;
        EXPECT_EQ(file_bytes("master.sve"), c.master) << c.what;
        for (int s = 0; s < 10; s++) {
            std::string expected = "<missing>";
            for (int b : c.before.slots)
                if (b == s)
                    expected = game("S" + std::to_string(s), 0, "50");
            for (int o : c.other.slots)
                if (o == s)
                    expected = game("O" + std::to_string(s), 0, "70");
            if (s == c.saved_to)
                expected = game("Zed", 1, "120");
            EXPECT_EQ(file_bytes(slot_file(s)), expected) << c.what << ", slot " << s;
        }
    }
}

// Holds the folder as another copy of the game does while it saves.
class folder_holder {
public:
    folder_holder() : fd(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_EQ(flock(fd, LOCK_EX), 0);
    }
    void release()
    {
        flock(fd, LOCK_UN);
        close(fd);
        fd = -1;
    }
    ~folder_holder()
    {
        if (fd >= 0)
            release();
    }

private:
    int fd;
};

TEST_F(SaveShared, ASaveWaitsWhileAnotherCopyHoldsTheFolder)
{
    folder_holder other;
    std::atomic<bool> written_while_held {false};
    std::thread let_go([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        written_while_held = fs::exists("master.sve");
        other.release();
    });
    std::string shown = save_while("<enter>Zed<enter>", "never", nullptr);
    let_go.join();
    EXPECT_FALSE(written_while_held);
    EXPECT_EQ(shown, "GAME SAVED!");
    EXPECT_EQ(file_bytes("game0.sve"), game("Zed", 1, "120"));
}

// A copy stuck with the folder held (it never lets go) costs this one its
// save, as a failed write does, after some seconds: never a hang.
TEST_F(SaveShared, AFolderHeldForGoodFailsTheSave)
{
    put_file("master.sve", "0\r\n");
    put_file("game0.sve", game("Old", 0, "40"));
    folder_holder other;
    static std::string told;
    add_notice_hearer([](const char* text) { told += text; });
    auto start = std::chrono::steady_clock::now();
    std::string shown = save_while("<enter>Zed<enter>", "never", nullptr);
    auto waited = std::chrono::steady_clock::now() - start;
    clear_notice_hearers();
    EXPECT_EQ(told, "Game not saved: another copy of the game held the saved games too long.");
    // Bounded: the chooser's brief try and the save's own wait, not a hang.
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_EQ(shown, "");
    EXPECT_EQ(file_bytes("master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("game0.sve"), game("Old", 0, "40"));
    EXPECT_EQ(listing(), "game0.sve master.sve ");
}

TEST_F(SaveShared, TemporariesOfCutOffSavesAreRemoved)
{
    fs::create_directory("elsewhere");
    put_file("elsewhere/target", "keep\n");
    const struct {
        const char* name;
        bool stale;  // of our own pattern, a regular file: removed
    } cases[] = {
        {"game0.sve.abc123.tmp", true},   {"master.sve.zz09zz.tmp", true},
        {"game7.sve.qwerty.tmp", true},   {"game0.sve.tmp", false},  // not our pattern
        {"notes.abc123.tmp", false},                                 // not beside a save file
        {"game0.sve.ABC123.tmp", false},                             // capitals are never drawn
        {"game0.sve.abc12.tmp", false},                              // five letters
        {"game0.sve.abc123.tmp~", false},
    };
    for (const auto& c : cases)
        put_file(c.name, "half a save");
    // A link or a folder at such a name was never written by a save.
    fs::create_symlink("elsewhere/target", "game1.sve.linked.tmp");
    fs::create_directory("game2.sve.folder.tmp");

    std::string shown = save_while("<enter>Zed<enter>", "never", nullptr);
    EXPECT_EQ(shown, "GAME SAVED!");
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(c.name)), !c.stale) << c.name;
    EXPECT_TRUE(fs::is_symlink("game1.sve.linked.tmp"));
    EXPECT_TRUE(fs::is_directory("game2.sve.folder.tmp"));
    EXPECT_EQ(file_bytes("elsewhere/target"), "keep\n");
    EXPECT_EQ(file_bytes("game0.sve"), game("Zed", 1, "120"));
}

}  // namespace
