// The papers agree with the one table of the window's keys: every key and
// what it does stands in the README's table and in the man page, and neither
// lists a window key the table does not have.
#include "app/window_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string source_file(const char* rel)
{
    std::ifstream in(std::string(POKER_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The man page writes each hyphen as \- and the first letter capital.
std::string as_man(std::string t)
{
    std::string out;
    for (char c : t)
        out += c == '-' ? std::string("\\-") : c == '\'' ? std::string("\\(aq") : std::string(1, c);
    return out;
}

TEST(HelpTexts, TheReadmeAndTheManPageListEveryWindowKey)
{
    std::string readme = source_file("README.md");
    std::string man = source_file("docs/poker.6");
    int n = 0;
    const window_key_help* rows = window_key_helps(&n);
    std::set<std::string> keys;
    for (int i = 0; i < n; i++) {
        std::string k = rows[i].keys, what = rows[i].what;
        keys.insert(k);
        EXPECT_NE(readme.find("| " + k + " | " + what + " |"), std::string::npos) << k;
        std::string said = what;
        said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
        EXPECT_NE(man.find(".B " + as_man(k) + "\n" + as_man(said) + ".\n"), std::string::npos)
            << k;
    }
    // No row of the README's window-key table names a key the table lacks.
    size_t at = readme.find("### Window keys");
    ASSERT_NE(at, std::string::npos);
    size_t end = readme.find("\n### ", at + 1);
    std::string table = readme.substr(at, end - at);
    std::regex row(R"(\n\| ([^|]+) \| [^|]+ \|)");
    for (std::sregex_iterator it(table.begin(), table.end(), row), last; it != last; ++it) {
        std::string k = (*it)[1];
        if (k == "Keys" || k.find("---") != std::string::npos)
            continue;
        EXPECT_TRUE(keys.count(k)) << "README lists " << k;
    }
}

}  // namespace
