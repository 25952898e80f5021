// The layers, read from the sources' includes: the game sees only the platform
// headers made for it, and the portable platform code sees no game and no backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path src = fs::path(POKER_SOURCE_DIR) / "src";

// What each #include line names, "quoted" or <angled>, with its delimiters.
std::vector<std::string> includes_of(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, 8, "#include") != 0)
            continue;
        size_t open = line.find_first_of("\"<", i + 8);
        size_t close = open == std::string::npos ? open : line.find_first_of("\">", open + 1);
        if (close != std::string::npos)
            out.push_back(line.substr(open, close - open + 1));
    }
    return out;
}

std::vector<fs::path> sources_in(const fs::path& dir, bool recursive)
{
    std::vector<fs::path> out;
    auto take = [&](const fs::path& p) {
        if (p.extension() == ".cpp" || p.extension() == ".h")
            out.push_back(p);
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(dir))
            take(e.path());
    else
        for (const auto& e : fs::directory_iterator(dir))
            take(e.path());
    return out;
}

bool starts_with(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool names_game(const std::string& inc)
{
    for (const char* g : {"\"cards/", "\"round/", "\"screens/", "\"saves/", "\"game.h\""})
        if (starts_with(inc, g))
            return true;
    return false;
}

bool names_window_system(const std::string& inc)
{
    return starts_with(inc, "<SDL") || starts_with(inc, "<emscripten") || starts_with(inc, "<zlib");
}

TEST(Layers, GameCodeSeesOnlyThePlatformHeadersMadeForIt)
{
    std::vector<fs::path> files = {src / "main.cpp", src / "game.h"};
    for (const char* dir : {"cards", "round", "screens", "saves"})
        for (const fs::path& p : sources_in(src / dir, true))
            files.push_back(p);
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& f : files) {
        for (const std::string& inc : includes_of(f)) {
            bool platform = starts_with(inc, "\"platform/");
            bool hidden = inc == "\"platform/backend.h\"" || inc == "\"platform/picture.h\"" ||
                inc == "\"platform/internal.h\"" || inc == "\"platform/narrator.h\"" ||
                starts_with(inc, "\"platform/backends/");
            bool ok = inc[0] == '<' ? !names_window_system(inc)
                                    : names_game(inc) || (platform && !hidden);
            EXPECT_TRUE(ok) << f.lexically_relative(src) << " includes " << inc;
        }
    }
}

TEST(Layers, PortablePlatformCodeSeesNoGameAndNoBackend)
{
    std::vector<fs::path> files = sources_in(src / "platform", false);
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& f : files)
        for (const std::string& inc : includes_of(f))
            EXPECT_FALSE(names_game(inc) || names_window_system(inc) ||
                         starts_with(inc, "\"platform/backends/"))
                << f.lexically_relative(src) << " includes " << inc;
}

}  // namespace
