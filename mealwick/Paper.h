// Printed lines of the recipe program: text sent to the printer with the
// column it has reached, so that text can be set in a given column. Every
// line ends with CR LF; a form feed or line feed at the start of a line takes
// no column.
#pragma once

#include <string_view>

namespace Paper {

bool Text(std::string_view text);

// A number printed by itself: its stored form and one blank.
bool Number(float value);

// Blanks until the next character falls in column c; a line that has passed
// column c - 1 is ended first and the text goes on in column c of the next.
bool ToColumn(int column);

bool LineEnd();
bool Line(std::string_view text);

// The column the next character falls in.
int Column();

// Ends the print job (if one runs) and starts the next at column 1. False
// when the job failed (Printer::LastError says why).
bool EndJob();

void Reset();

}  // namespace Paper
