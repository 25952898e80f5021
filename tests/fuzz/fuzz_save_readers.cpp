// Fuzz target for the save-file readers: the bytes are read as master.sve and
// as a game file, from memory so that no disk traffic slows the runs.
#include "saves/save_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A read stream over the bytes; the same readers the files are opened for.
static std::FILE* open_bytes(const uint8_t* data, size_t size)
{
    std::FILE* f =
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    if (!f)
        std::abort();
    return f;
}

static void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    text_in in;
    in.file = open_bytes(data, size);
    int n = read_directory(in);
    text_close(in);
    check(n >= 0 && n <= 9, "directory number out of 0..9");

    char name[save_name_size];
    std::memset(name, 'x', sizeof name);
    int wilds = 12345;
    float money = 0.0f;
    in.file = open_bytes(data, size);
    read_game(in, name, wilds, money);
    text_close(in);
    check(std::memchr(name, '\0', sizeof name) != nullptr, "name not terminated");
    check(std::strchr(name, '\n') == nullptr, "line end in the name");
    check(std::isfinite(money), "money not finite");

    // What the chooser would draw of it, and a save of it read back.
    char shown[money_text_size];
    money_text(money, shown);
    check(std::strlen(shown) < sizeof shown, "money text too long");
    char line[money_line_size];
    format_money(money, line);
    float back = 0.0f;
    check(parse_money_text(line, back) && back == money, "money does not read back");

    // The same bytes as a text, parsed from memory.
    char text[1025];
    size_t n_text = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, n_text);
    text[n_text] = '\0';
    float from_text = 7.0f;
    if (parse_money_text(text, from_text))
        check(std::isfinite(from_text), "parsed money not finite");
    else
        check(from_text == 7.0f, "failed parse touched the money");
    return 0;
}
