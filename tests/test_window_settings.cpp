// The window's settings file: its one line read and written, damaged lines
// refused, and links, FIFOs and folders planted beside it or in its place
// neither written through nor waited on.
#include "app/window_settings.h"
#include "harness.h"

#include <gtest/gtest.h>

#include "hang_guard.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class WindowSettings : public temp_dir_test {
protected:
    void SetUp() override
    {
        temp_dir_test::SetUp();
        const char* old = getenv("XDG_CONFIG_HOME");
        had_old = old != nullptr;
        if (old)
            old_value = old;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        fs::create_directory("poker");
        put_file("outside", "keep me\n");
    }
    void TearDown() override
    {
        if (had_old)
            setenv("XDG_CONFIG_HOME", old_value.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        temp_dir_test::TearDown();
    }
    // Everything in the settings folder but the settings file: no temporary stays.
    static std::string others()
    {
        std::string s;
        for (const auto& e : fs::directory_iterator("poker"))
            if (e.path().filename() != "window")
                s += e.path().filename().string() + " ";
        return s;
    }
    bool had_old = false;
    std::string old_value;
};

TEST_F(WindowSettings, WrittenAsOneLineAndReadBack)
{
    save_window_settings({1280, 960, true});
    EXPECT_EQ(file_bytes("poker/window"), "1280 960 1\n");
    window_settings s;
    ASSERT_TRUE(load_window_settings(s));
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 960);
    EXPECT_TRUE(s.fullscreen);
    // Saved again over the old one, whole.
    save_window_settings({640, 480, false});
    EXPECT_EQ(file_bytes("poker/window"), "640 480 0\n");
    EXPECT_EQ(others(), "");
}

TEST_F(WindowSettings, DamagedLinesAreNotUsed)
{
    const struct {
        const char* bytes;
        bool used;
    } cases[] = {
        {"800 600 0\n", true},     {"800 600 1\r\n", true},
        {"800 600 1", true},       {"639 480 0\n", false},
        {"640 479 0\n", false},    {"32769 600 0\n", false},
        {"800 600 2\n", false},    {"800 600\n", false},
        {"wide tall no\n", false}, {"", false},
        {"\n800 600 0\n", false},
    };
    for (const auto& c : cases) {
        put_file("poker/window", c.bytes);
        window_settings s;
        EXPECT_EQ(load_window_settings(s), c.used) << '"' << c.bytes << '"';
    }
}

// The rate and the look are optional and independent: each line as a player's
// runs would leave it, and what it reads back as.
TEST_F(WindowSettings, TheRateAndTheLookAreOptional)
{
    const struct {
        window_settings saved;
        const char* line;
        int rate;
        const char* look;  // as read back
    } cases[] = {
        {{800, 600, false, 0, ""}, "800 600 0\n", 0, ""},
        {{800, 600, false, 0, "sharp"}, "800 600 0\n", 0, ""},
        {{800, 600, false, 0, "smooth"}, "800 600 0 smooth\n", 0, "smooth"},
        {{800, 600, true, -40, "scan_lines"}, "800 600 1 -40 scan_lines\n", -40, "scan_lines"},
        {{800, 600, false, 100, ""}, "800 600 0 100\n", 100, ""},
        // Never a word the reader would not take back whole.
        {{800, 600, false, 0, "Smooth look"}, "800 600 0\n", 0, ""},
    };
    for (const auto& c : cases) {
        save_window_settings(c.saved);
        EXPECT_EQ(file_bytes("poker/window"), c.line) << c.line;
        window_settings s;
        ASSERT_TRUE(load_window_settings(s)) << c.line;
        EXPECT_EQ(s.speech_rate, c.rate) << c.line;
        EXPECT_EQ(s.look, c.look) << c.line;
        EXPECT_EQ(s.width, 800);
        EXPECT_EQ(s.fullscreen, c.saved.fullscreen);
    }
    // Read only: a rate out of range is dropped and the look still taken.
    put_file("poker/window", "800 600 0 300 smooth\n");
    window_settings s;
    ASSERT_TRUE(load_window_settings(s));
    EXPECT_EQ(s.speech_rate, 0);
    EXPECT_EQ(s.look, "smooth");
}

// The settings beyond the size go on a second line, each only where it is not
// its default; each read back as saved, and a number out of its range (or one
// that wraps a 32-bit int) leaves its default.
TEST_F(WindowSettings, TheOtherSettingsFollowOnASecondLine)
{
    window_settings all {800, 600, false};
    all.maximised = true;
    all.high_contrast = true;
    all.calm = true;
    all.speech = true;
    all.verbosity = verbosity_level::brief;
    all.sound = true;
    all.sound_volume = 35;
    all.trainer = true;
    all.one_switch = true;
    all.one_switch_ms = 2500;
    save_window_settings(all);
    EXPECT_EQ(file_bytes("poker/window"),
              "800 600 0\nmaximised=1 contrast=1 calm=1 speech=1 verbosity=brief sound=1 "
              "volume=35 trainer=1 switch=1 switch_ms=2500\n");
    window_settings s;
    ASSERT_TRUE(load_window_settings(s));
    EXPECT_TRUE(s.maximised && s.high_contrast && s.calm && s.speech && s.sound && s.trainer &&
                s.one_switch);
    EXPECT_EQ(s.verbosity, verbosity_level::brief);
    EXPECT_EQ(s.sound_volume, 35);
    EXPECT_EQ(s.one_switch_ms, 2500);

    const struct {
        const char* bytes;
        bool used;
        int width, volume, switch_ms, rate;
        verbosity_level verbosity;
    } cases[] = {
        {"4294968196 600 0\n", false, 0, 60, 1500, 0, verbosity_level::normal},
        {"800 600 0 4294967346\n", true, 800, 60, 1500, 0, verbosity_level::normal},
        {"800 600 0 -50\r\nvolume=101 switch_ms=499 verbosity=loud\r\n", true, 800, 60, 1500, -50,
         verbosity_level::normal},
        {"800 600 0\nvolume=4294967296 switch_ms=10000 verbosity=full what=1\n", true, 800, 60,
         10000, 0, verbosity_level::full},
        {"800 600 0\nvolume=0 speech=2\n", true, 800, 0, 1500, 0, verbosity_level::normal},
    };
    for (const auto& c : cases) {
        put_file("poker/window", c.bytes);
        window_settings r;
        EXPECT_EQ(load_window_settings(r), c.used) << c.bytes;
        if (!c.used)
            continue;
        EXPECT_EQ(r.width, c.width) << c.bytes;
        EXPECT_EQ(r.sound_volume, c.volume) << c.bytes;
        EXPECT_EQ(r.one_switch_ms, c.switch_ms) << c.bytes;
        EXPECT_EQ(r.speech_rate, c.rate) << c.bytes;
        EXPECT_EQ(r.verbosity, c.verbosity) << c.bytes;
        EXPECT_FALSE(r.speech) << c.bytes;
    }
}

TEST_F(WindowSettings, NothingPlantedIsWrittenThroughOrWaitedOn)
{
    enum plant_kind { link_out, fifo, folder };
    const struct {
        const char* what;
        const char* name;  // in the settings folder
        plant_kind kind;
        bool saved;  // the new settings are in place afterwards
    } cases[] = {
        // The name the temporary had before it was drawn fresh each time.
        {"link at the old temporary's name", "window.tmp", link_out, true},
        {"FIFO at the old temporary's name", "window.tmp", fifo, true},
        {"link at the settings file", "window", link_out, true},
        {"FIFO at the settings file", "window", fifo, true},
        {"folder at the settings file", "window", folder, false},
    };
    for (const auto& c : cases) {
        fs::remove_all("poker");
        fs::create_directory("poker");
        std::string at = std::string("poker/") + c.name;
        if (c.kind == link_out)
            fs::create_symlink(dir / "outside", at);
        else if (c.kind == fifo)
            ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
        else
            fs::create_directory(at);
        window_settings loaded;
        bool read = true;
        // The checks read the files too: a FIFO left in place must fail the
        // test, not hang it.
        must_return(c.what, [&] {
            read = load_window_settings(loaded);
            save_window_settings({1024, 768, false});
            EXPECT_EQ(file_bytes("outside"), "keep me\n") << c.what;
            if (c.saved) {
                auto type = fs::symlink_status("poker/window").type();
                EXPECT_EQ(type, fs::file_type::regular) << c.what;
                if (type == fs::file_type::regular) {
                    EXPECT_EQ(file_bytes("poker/window"), "1024 768 0\n") << c.what;
                }
            } else {
                EXPECT_TRUE(fs::is_directory("poker/window")) << c.what;
            }
        });
        // A link at the settings file is read through (its target is a plain
        // file); nothing else planted reads as settings.
        EXPECT_FALSE(read && c.kind != link_out) << c.what;
        std::string left = others();
        if (std::string(c.name) != "window")
            left.erase(left.find(std::string(c.name) + " "), std::string(c.name).size() + 1);
        EXPECT_EQ(left, "") << c.what;
    }
}

}  // namespace
