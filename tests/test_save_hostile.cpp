// Save folders holding what no save made: links, FIFOs, folders and devices
// where the game's files or its temporaries go. Nothing hangs, nothing is
// written through a link, no old save is damaged and no temporary is left.
#include "harness.h"
#include "platform/platform.h"
#include "saves/saves.h"

#include <gtest/gtest.h>

#include "hang_guard.h"
#include "save_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test also gets a folder beside the save folder, for what links point to.
class HostileFolder : public temp_dir_test {
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        outside = dir.string() + "-outside";
        fs::create_directory(outside);
        outside_file = (outside / "precious.txt").string();
        put_file(outside_file, "keep me\n");
    }
    void TearDown() override
    {
        temp_dir_test::TearDown();
        fs::remove_all(outside);
    }
    fs::path outside;
    std::string outside_file;
};

std::vector<drawn> run(const std::string& keys, std::function<void()> fn)
{
    std::string transcript;
    must_return("the save flow",
                [&] { transcript = run_function(keys, std::move(fn), 4).transcript; });
    return texts_of(transcript);
}

enum kind { plain, folder, fifo, link_outside, link_device, link_inside };

void plant(kind k, const std::string& name, const std::string& outside_file)
{
    switch (k) {
    case plain:
        break;
    case folder:
        fs::create_directory(name);
        break;
    case fifo:
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
        break;
    case link_outside:
        fs::create_symlink(outside_file, name);
        break;
    case link_device:
        fs::create_symlink("/dev/zero", name);
        break;
    case link_inside:
        put_file("real.sve", game("Linked", 1, "70"));
        fs::create_symlink("real.sve", name);
        break;
    }
}

// What stands at a name, without following a link.
kind kind_of(const std::string& name)
{
    fs::file_status s = fs::symlink_status(name);
    if (fs::is_symlink(s))
        return link_outside;
    if (fs::is_directory(s))
        return folder;
    if (fs::is_fifo(s))
        return fifo;
    return plain;
}

// The chooser's rows and what a load gives, with one thing planted in the folder.
TEST_F(HostileFolder, OnlyRegularFilesReadAsSaves)
{
    struct {
        const char* what;
        kind master;        // what stands at master.sve ("0" in it when plain)
        kind game0;         // what stands at game0.sve (a saved game when plain)
        const char* shown;  // the first text of the screen after the first key
        int result;
        float money;
    } cases[] = {
        {"directory is a folder", folder, plain, "There are no saved games!", 1, 50},
        {"directory is a FIFO", fifo, plain, "There are no saved games!", 1, 50},
        {"directory is a device", link_device, plain, "There are no saved games!", 1, 50},
        {"game file is a folder", plain, folder, "Empty Slot", 1, 50},
        {"game file is a FIFO", plain, fifo, "Empty Slot", 1, 50},
        {"game file is a device", plain, link_device, "Empty Slot", 1, 50},
        // A link to a plain file is read as that file.
        {"game file links to a save", plain, link_inside, "Linked", 0, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        if (c.master == plain)
            put_file("master.sve", "0\r\n");
        plant(c.master, "master.sve", outside_file);
        if (c.game0 == plain)
            put_file("game0.sve", game("Bob", 0, "100"));
        plant(c.game0, "game0.sve", outside_file);

        float money = 50;
        int wilds = 7;
        int result = -2;
        std::vector<drawn> texts = run("<enter>x", [&] { result = load_game(money, wilds); });
        // After the title "Select slot:" (if any) comes the row or the message.
        std::string first;
        for (const drawn& d : texts)
            if (d.text != "Select slot:" && first.empty())
                first = d.text;
        EXPECT_EQ(first, c.shown);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(money, c.money);
        EXPECT_EQ(file_bytes(outside_file), "keep me\n");
    }
}

// Saving into a folder with things planted where the files go.
TEST_F(HostileFolder, SavesNeverWriteThroughWhatIsPlanted)
{
    struct {
        const char* what;
        const char* name;  // where it is planted
        kind planted;
        const char* message;
        std::string master_after;
        std::string game0_after;
        bool planted_stays;
    } cases[] = {
        // The old fixed names of the temporaries: not used, not followed.
        {"link at a temporary's name", "game0.sve.tmp", link_outside, "GAME SAVED!", "0\r\n",
         game("Eve", 1, "700"), true},
        {"link at the directory's temporary", "master.sve.tmp", link_outside, "GAME SAVED!",
         "0\r\n", game("Eve", 1, "700"), true},
        {"FIFO at a temporary's name", "game0.sve.tmp", fifo, "GAME SAVED!", "0\r\n",
         game("Eve", 1, "700"), true},
        // The save takes the name's place and leaves the link's target alone.
        {"directory links outside", "master.sve", link_outside, "GAME SAVED!", "0\r\n",
         game("Eve", 1, "700"), false},
        // A link to a plain file reads as a save: its first line is offered as the name.
        {"game file links outside", "game0.sve", link_outside, "GAME SAVED!", "0\r\n",
         game("keep meEve", 1, "700"), false},
        {"directory is a FIFO", "master.sve", fifo, "GAME SAVED!", "0\r\n", game("Eve", 1, "700"),
         false},
        {"game file is a FIFO", "game0.sve", fifo, "GAME SAVED!", "0\r\n", game("Eve", 1, "700"),
         false},
        // Nothing can take a folder's place: the save ends without a word.
        {"directory is a folder", "master.sve", folder, "", "<missing>", "<missing>", true},
        {"game file is a folder", "game0.sve", folder, "", "0\r\n", "<missing>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        plant(c.planted, c.name, outside_file);

        std::vector<drawn> texts = run("<enter>Eve<enter>", [] { save_game(700, 1); });
        EXPECT_EQ(messages_of(texts), c.message);
        if (std::string(c.name) != "master.sve") {
            EXPECT_EQ(file_bytes("master.sve"), c.master_after);
        }
        if (std::string(c.name) != "game0.sve") {
            EXPECT_EQ(file_bytes("game0.sve"), c.game0_after);
        }
        if (c.planted_stays) {
            EXPECT_EQ(kind_of(c.name), c.planted);
        } else {
            EXPECT_EQ(kind_of(c.name), plain);
            EXPECT_EQ(file_bytes(c.name),
                      std::string(c.name) == "master.sve" ? c.master_after : c.game0_after);
        }
        EXPECT_EQ(file_bytes(outside_file), "keep me\n");
        EXPECT_EQ(fs::file_size(outside_file), 8u);
        // Only the save's own files and what was planted: no temporary is left.
        std::string want;
        for (const char* n : {"game0.sve", "game0.sve.tmp", "master.sve", "master.sve.tmp"})
            if (fs::exists(fs::symlink_status(n)))
                want += std::string(n) + " ";
        EXPECT_EQ(listing(), want);
    }
}

// With a saves folder named, the temporary is made beside the save in that
// folder, and nothing is left behind in either place.
TEST_F(HostileFolder, TemporariesStayInTheSavesFolder)
{
    fs::create_directory("saves");
    fs::create_symlink(outside_file, "saves/master.sve.tmp");
    text_set_folder("saves/");
    std::vector<drawn> texts = run("<enter>Eve<enter>", [] { save_game(700, 1); });
    text_set_folder("");
    EXPECT_EQ(messages_of(texts), "GAME SAVED!");
    EXPECT_EQ(file_bytes("saves/master.sve"), "0\r\n");
    EXPECT_EQ(file_bytes("saves/game0.sve"), game("Eve", 1, "700"));
    EXPECT_EQ(listing(), "saves ");
    fs::current_path("saves");
    EXPECT_EQ(listing(), "game0.sve master.sve master.sve.tmp ");
    fs::current_path(dir);
    EXPECT_EQ(file_bytes(outside_file), "keep me\n");
}

}  // namespace
