// Labels drawn onto label sheets as a PDF document: each label in the next
// cell of the sheet (numbered as gLabels numbers them), a new page when a
// sheet is full, every page exactly the sheet's size and nothing scaled.
// A label's lines are code page 437 text in DejaVu Sans Mono, at the one
// size for the whole document at which the label's lines and 35
// characters fit inside the cell less its margin; nothing is drawn outside
// the cell.
//
// The document is written to an unnamed temporary file as it is drawn, a
// sheet at a time, so that the memory a run needs does not grow with the
// number of labels; Finish hands it over mapped from that file.
#pragma once

#include <string>
#include <string_view>

#include "platform/LabelTemplate.h"

namespace LabelSheet {

// The characters a label line is sized for.
constexpr int kColumns = 35;

// Where a label's text may go inside a cell: the cell less its margin (for
// round and oval labels, the rectangle inside the shape less the margin).
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};
Box TextBox(const LabelTemplate::Template& sheet, const LabelTemplate::Cell& cell);

// Starts a document of labels of the given number of lines; the first label
// goes into cell first (0 for the sheet's first label) of the first sheet,
// the cells before it stay empty. False with the cause in words.
bool Begin(const LabelTemplate::Template& sheet, int linesPerLabel, int first, std::string& error);

// The next label begins (in the next cell, on a new sheet after the last).
void NewLabel();
// A line of the current label, below its lines so far; a line beyond the
// label's number of lines is not drawn.
void AddLine(std::string_view cp437);

// The labels drawn so far.
long Labels();

// Ends the document: pdf is its bytes, valid until Release. False with
// the cause in words (the document could not be written).
bool Finish(std::string_view& pdf, std::string& error);
// Forgets the document (and ends one still being drawn).
void Release();

// A sheet of outlines: every cell's border and its number, to hold against
// a real sheet. The bytes are valid until Release.
bool TestSheet(const LabelTemplate::Template& sheet, std::string_view& pdf, std::string& error);

}  // namespace LabelSheet
