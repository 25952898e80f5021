// poker-census: ranks every five-card hand, with and without wild deuces, and
// prints how many hands fall in each rank (or, with --list, every hand's score).
// The counts are checked against the figures of record: exit status 1 if one differs.
#include <cstdio>
#include <cstring>

#include "cards/census.h"
#include "cards/hand_eval.h"

namespace {

const char* const rank_enumerator[12] = {
    "nothing",        "pair",           "two_pair",    "three_of_a_kind",
    "straight",       "flush_hand",     "full_house",  "four_of_a_kind",
    "five_of_a_kind", "straight_flush", "royal_flush", "oklahoma",
};

int print_counts()
{
    bool as_recorded = true;
    for (int wilds = 0; wilds <= 1; wilds++) {
        long count[12] = {};
        for_each_hand([&](hand_walk& w) { count[determine_hand(w.hand, wilds) / 100]++; });
        for (int rank = 0; rank < 12; rank++) {
            std::printf("wilds=%d %s %ld\n", wilds, rank_enumerator[rank], count[rank]);
            if (count[rank] != census_of_record[wilds][rank]) {
                std::fprintf(
                    stderr, "poker-census: wilds=%d %s: %ld hands where the record has %ld\n",
                    wilds, rank_enumerator[rank], count[rank], census_of_record[wilds][rank]);
                as_recorded = false;
            }
        }
    }
    if (std::fflush(stdout) != 0)
        return 1;
    return as_recorded ? 0 : 1;
}

// The listing runs to some 5.2 million lines, so it is built in a large buffer
// with hand-made number formatting instead of one printf per line.
struct out_buffer {
    char data[1 << 16];
    size_t used = 0;
    bool failed = false;

    void flush()
    {
        if (used != 0 && std::fwrite(data, 1, used, stdout) != used)
            failed = true;
        used = 0;
    }
    void put(const char* text, size_t length)
    {
        if (used + length > sizeof data)
            flush();
        std::memcpy(data + used, text, length);
        used += length;
    }
};

// Card numbers 1..52 and scores 2..1114, each as decimal text and a separator.
struct number_text {
    char text[6];
    unsigned char length;
};

number_text format(int n, char separator)
{
    number_text t {};
    char digits[5];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        t.text[t.length++] = digits[--count];
    t.text[t.length++] = separator;
    return t;
}

int print_list()
{
    static number_text card_text[53];
    static number_text score_text[1200];
    for (int k = 1; k <= 52; k++)
        card_text[k] = format(k, ' ');
    for (int s = 0; s < 1200; s++)
        score_text[s] = format(s, '\n');

    static out_buffer out;
    for (int wilds = 0; wilds <= 1; wilds++)
        for_each_hand([&](hand_walk& w) {
            for (int k : w.number)
                out.put(card_text[k].text, card_text[k].length);
            int score = determine_hand(w.hand, wilds);
            out.put(score_text[score].text, score_text[score].length);
        });
    out.flush();
    if (std::fflush(stdout) != 0)
        out.failed = true;
    return out.failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 1)
        return print_counts();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
        return print_list();
    std::fprintf(stderr, "usage: poker-census [--list]\n");
    return 2;
}
