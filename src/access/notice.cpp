// Notices to the player (notice.h): a short list of hearers, no allocation.
#include "access/notice.h"

namespace {

constexpr int most_hearers = 6;
notice_hearer hearers[most_hearers] = {};
int hearer_count = 0;

}  // namespace

void tell_notice(const char* text)
{
    for (int i = 0; i < hearer_count; i++)
        hearers[i](text);
}

void add_notice_hearer(notice_hearer h)
{
    for (int i = 0; i < hearer_count; i++)
        if (hearers[i] == h)
            return;
    if (hearer_count < most_hearers)
        hearers[hearer_count++] = h;
}

void clear_notice_hearers() { hearer_count = 0; }
