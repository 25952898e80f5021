// Number conversions: decimal text, atol, whole-number digits, "%g", f_mod.
#include "platform/convert.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

void int_to_text(long v, char* out) { std::snprintf(out, 21, "%ld", v); }

long text_to_long(const char* s)
{
    while (std::isspace(static_cast<unsigned char>(*s)))
        s++;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        s++;
    }
    // Mended: absurd numbers saturate instead of overflowing. Accumulate as a
    // negative number so LONG_MIN is reachable.
    long v = 0;
    bool saturated = false;
    while (*s >= '0' && *s <= '9') {
        int d = *s - '0';
        if (!saturated) {
            if (v < (LONG_MIN + d) / 10)
                saturated = true;
            else
                v = v * 10 - d;
        }
        s++;
    }
    if (saturated)
        return negative ? LONG_MIN : LONG_MAX;
    if (negative)
        return v;
    return v == LONG_MIN ? LONG_MAX : -v;
}

void float_whole_digits(float v, char* out)
{
    double d = std::fabs(static_cast<double>(v));
    if (std::isnan(d))
        d = 0.0;
    if (std::isinf(d))
        d = FLT_MAX;
    // Same rounding as fcvt: the exact binary value, ties to even.
    std::snprintf(out, FLOAT_WHOLE_DIGITS_SIZE, "%.0f", d);
}

void float_to_g(float v, char* out)
{
    std::snprintf(out, FLOAT_G_SIZE, "%g", static_cast<double>(v));
}

float f_mod(float x)
{
    double d = x;
    return static_cast<float>(d - std::floor(d / 10.0) * 10.0);
}
