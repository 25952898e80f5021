// Number conversions of the old C library, made safe: no overflow, fixed buffers.
#pragma once

// Decimal text of v with a minus sign when negative. out needs 21 bytes.
void int_to_text(long v, char* out);
// Reads like atol: leading white space, optional sign, digits; no digits give 0.
// Saturates at LONG_MIN / LONG_MAX instead of overflowing.
long text_to_long(const char* s);
// The float rounded to a whole number, as plain digits without sign or decimal
// point (an fcvt with no fraction digits). out needs 40 bytes: 39 digits at most.
void float_whole_digits(float v, char* out);
// The float as C's "%g" prints it: 6 significant digits. out needs 16 bytes.
void float_to_g(float v, char* out);
// The remainder of a money amount modulo $10, computed as the C expression
// x - floor(x / 10.0) * 10.0 on the float promoted to double.
float f_mod(float x);

constexpr int FLOAT_WHOLE_DIGITS_SIZE = 40;
constexpr int FLOAT_G_SIZE = 16;
