// The number rules of the recipe files and prompts. Every number is kept in
// single precision; stored numbers are decimal text.
#pragma once

#include <string>
#include <string_view>

namespace Numbers {

// The value at the start of a text. Blanks, tabs and line feeds are skipped
// wherever they are; then an optional sign, digits with at most one point and
// an optional exponent (E or D, either case); or '&H' / '&O' and a
// hexadecimal or octal whole number. Reading stops at the first character
// that does not fit; no number at all reads as 0.
float NumberFromText(std::string_view text);

// The answer to a numeric question: true when the text, blanks apart, is
// empty (value 0) or exactly one number (value set). '1/2', 'three' and
// '2 cups' are not.
bool ReadNumberAnswer(std::string_view text, float& value);

// A blank (zero or positive) or '-', then the magnitude rounded to 7
// significant digits without a zero before the point and without trailing
// zeros: ' 7', ' .5', '-2.25'. From 10,000,000 up, and below 0.01, the
// exponent form: ' 1E+07', ' 1.234568E+07', ' 5E-03'.
std::string NumberToText(float value);

// A number shown or printed by itself: NumberToText and one blank (' 7 ').
std::string NumberShown(float value);

// The nearest whole number, halves away from zero (2.5 gives 3).
int RecordNumber(float value);

// A scaled quantity in the "###.##" form: rounded to 7 significant digits,
// then to hundredths (halves away from zero), integer digits right-aligned in
// three places ('  3.00', ' 16.50', '-12.25'); a value that does not fit
// gets all its digits after a '%' ('%1200.00').
std::string FormatQuantity(float value);

}  // namespace Numbers
