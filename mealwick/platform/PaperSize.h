// The sheet of paper the printer's PDF pages are laid out on. Chosen, in
// this order, by MEALWICK_PAPER (a4, letter, legal, or WIDTHxHEIGHTmm), by
// the default media of the default CUPS destination (what lp would print
// on), by the system's paper (/etc/papersize, or the file PAPERCONF names),
// else A4.
#pragma once

#include <string>
#include <string_view>

namespace PaperSize {

struct Size {
  double width = 0;   // in points (1/72 inch)
  double height = 0;
  std::string name;   // "A4", "Letter", "210x99mm", ...
};

Size A4();

// Reads a paper name: a4, a5, a3, letter, legal, executive (any case), a
// size WIDTHxHEIGHTmm (or in, cm, pt), and the media names CUPS uses
// (A4, Letter, iso_a4_210x297mm, na_letter_8.5x11in). False when the text
// names no paper.
bool Parse(std::string_view text, Size& size);

// The paper to use now. False, with the cause in words in `error`, only
// when MEALWICK_PAPER is set to something that names no paper.
bool Resolve(Size& size, std::string& error);

}  // namespace PaperSizeSize
