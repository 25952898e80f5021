// The layers, read from the sources' includes. Each folder of src/ is one
// layer and may include only the layers below it: the old machine's layer sees
// nothing above it, the ways in around the picture see the machine, the game
// sees the headers made for it, and only backends see everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

bool starts_with(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The layer a source file of src/ belongs to, or a quoted include names.
std::string layer_of_path(const std::string& rel)
{
    if (rel == "main.cpp" || rel == "game.h")
        return "game";
    for (const char* g : {"cards/", "round/", "screens/", "saves/"})
        if (starts_with(rel, g))
            return "game";
    if (rel == "font_data.h")
        return "platform";  // generated at build time from the font packages
    size_t slash = rel.find('/');
    if (slash == std::string::npos)
        return "?";
    std::string top = rel.substr(0, slash);
    if (top == "backends") {
        size_t next = rel.find('/', slash + 1);
        // A header right in backends/ is shared by them all.
        return next == std::string::npos ? "backends"
                                         : "backends/" + rel.substr(slash + 1, next - slash - 1);
    }
    return top;
}

// Which layers each layer may include; a layer always sees itself.
const std::map<std::string, std::set<std::string>> allowed = {
    {"platform", {}},
    {"access", {"platform"}},
    {"app", {"platform"}},
    {"sound", {"platform", "access", "app"}},
    {"game", {"platform", "access"}},
    {"trainer", {"platform", "access", "app", "game"}},
    {"shell", {"platform", "access", "app", "backends"}},
    // Shared by the backends: the ways in and the shell, never the game.
    {"backends", {"platform", "access", "app"}},
    {"backends/headless", {"platform", "access", "app", "sound", "game", "trainer", "backends"}},
    {"backends/sdl",
     {"platform", "access", "app", "sound", "game", "trainer", "backends", "shell"}},
    {"backends/web",
     {"platform", "access", "app", "sound", "game", "trainer", "backends", "shell"}},
    {"backends/win32",
     {"platform", "access", "app", "sound", "game", "trainer", "backends", "shell"}},
};

// Headers of a lower layer that only backends and tests may see: the game
// draws and tells, it never reads the picture back, drives the backend or
// starts the ways in, and plays no sound cue itself (the sound hears its tells).
const std::set<std::string> backend_only = {
    "platform/backend.h",      "platform/picture.h",      "platform/internal.h",
    "platform/listener.h",     "access/access.h",         "access/narrator.h",
    "access/narrator_words.h", "access/narrator_state.h", "access/cues.h",
    "access/cue_synth.h",
};

bool names_window_system(const std::string& inc)
{
    return starts_with(inc, "<SDL") || starts_with(inc, "<emscripten") ||
        starts_with(inc, "<zlib") || starts_with(inc, "<windows") || starts_with(inc, "<X11");
}

struct source {
    std::string rel;  // below src/
    std::string layer;
    std::vector<std::string> includes;
};

std::vector<source> every_source()
{
    std::vector<source> out;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h")
            continue;
        std::string rel = e.path().lexically_relative(src).generic_string();
        out.push_back({rel, layer_of_path(rel), includes_of(e.path())});
    }
    return out;
}

TEST(Layers, EveryFileBelongsToALayer)
{
    std::vector<source> all = every_source();
    ASSERT_GT(all.size(), 40u);
    for (const source& s : all)
        EXPECT_TRUE(allowed.count(s.layer))
            << s.rel << " lies in no known layer (" << s.layer << ")";
}

TEST(Layers, EachLayerIncludesOnlyTheLayersBelowIt)
{
    for (const source& s : every_source()) {
        auto rule = allowed.find(s.layer);
        if (rule == allowed.end())
            continue;
        bool is_backend = starts_with(s.layer, "backends");
        for (const std::string& inc : s.includes) {
            if (inc[0] == '<') {
                EXPECT_TRUE(is_backend || !names_window_system(inc))
                    << s.rel << " includes " << inc;
                continue;
            }
            std::string name = inc.substr(1, inc.size() - 2);
            std::string to = layer_of_path(name);
            bool ok = to == s.layer || rule->second.count(to);
            if (ok && s.layer == "game" && to != "game")
                ok = !backend_only.count(name);
            EXPECT_TRUE(ok) << s.rel << " (" << s.layer << ") includes " << inc << " (" << to
                            << ")";
        }
    }
}

// The rule above as a graph, and the includes as they are: no layer reaches
// back to one above it, however many steps it takes.
TEST(Layers, NoCircleBetweenLayers)
{
    std::map<std::string, std::set<std::string>> edges;
    for (const source& s : every_source())
        for (const std::string& inc : s.includes)
            if (inc[0] == '"') {
                std::string to = layer_of_path(inc.substr(1, inc.size() - 2));
                if (to != s.layer)
                    edges[s.layer].insert(to);
            }
    // Depth-first search for a way back to where it started.
    for (const auto& start : edges) {
        std::vector<std::string> todo(start.second.begin(), start.second.end());
        std::set<std::string> seen;
        while (!todo.empty()) {
            std::string at = todo.back();
            todo.pop_back();
            ASSERT_NE(at, start.first) << "a circle of includes through " << start.first;
            if (!seen.insert(at).second)
                continue;
            for (const std::string& next : edges[at])
                todo.push_back(next);
        }
    }
}

// The machine's layer knows no card, menu, press or speech: not even by name.
TEST(Layers, TheMachinesLayerNamesNothingOfTheGameOrTheWaysIn)
{
    for (const source& s : every_source()) {
        if (s.layer != "platform")
            continue;
        std::ifstream in(src / s.rel);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            n++;
            for (const char* word : {"narrat", "press_", "speech", "card", "menu"})
                EXPECT_EQ(line.find(word), std::string::npos)
                    << s.rel << ":" << n << " names \"" << word << "\": " << line;
        }
    }
}

}  // namespace
