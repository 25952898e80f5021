// The Windows README (docs/windows_readme.txt, README.txt in the zip and the
// installer): every window key of the shared table listed, nothing that only
// a Linux player can use, and lines Notepad shows whole.
#include "app/window_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readme_lines()
{
    std::ifstream in(POKER_SOURCE_DIR "/docs/windows_readme.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(WindowsReadme, ListsEveryWindowKeyWithWhatItDoes)
{
    std::vector<std::string> lines = readme_lines();
    ASSERT_FALSE(lines.empty());
    int count = 0;
    const window_key_help* helps = window_key_helps(&count);
    for (int i = 0; i < count; i++) {
        // The keys at the start of a line, what they do after them.
        std::string keys = helps[i].keys, what = helps[i].what;
        bool found = false;
        for (const std::string& line : lines)
            if (line.compare(0, keys.size() + 1, keys + " ") == 0 &&
                line.find(what) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << "no line '" << keys << "  " << what << "'";
    }
}

TEST(WindowsReadme, IsPlainTextForWindows)
{
    std::vector<std::string> lines = readme_lines();
    ASSERT_FALSE(lines.empty());
    // Linux commands, images or markup a Windows player could not use.
    const char* foreign[] = {"apt-get", "sudo ", "bash ", "scripts/",         ".png", "](", "```",
                             "~/.",     "XDG_",  "/usr/", "speech-dispatcher"};
    for (size_t n = 0; n < lines.size(); n++) {
        const std::string& line = lines[n];
        for (const char* word : foreign)
            EXPECT_EQ(line.find(word), std::string::npos)
                << "line " << n + 1 << " has '" << word << "': " << line;
        EXPECT_LE(line.size(), 78u) << "line " << n + 1 << " is too long for Notepad: " << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << "the package adds the CR of CR LF";
        for (unsigned char c : line)
            EXPECT_TRUE(c >= 32 && c < 127) << "line " << n + 1 << " is not plain ASCII";
    }
    std::ostringstream all;
    for (const std::string& line : lines)
        all << line << '\n';
    // How to start and where the saves go.
    for (const char* must : {"poker.exe", "Start menu", "%APPDATA%\\Poker", "master.sve"})
        EXPECT_NE(all.str().find(must), std::string::npos) << "nothing says '" << must << "'";
}
