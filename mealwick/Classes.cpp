#include "Classes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Fields.h"
#include "FormField.h"
#include "LineInput.h"
#include "Numbers.h"
#include "Prompt.h"
#include "Screen.h"
#include "platform/Speaker.h"

namespace Classes {

namespace {

struct Words {
  const char* word;
  const char* countLine;
  const char* savingLine;
  const char* question;
  const char* plural;
};

Words WordsFor(Records::ClassKind kind) {
  if (kind == Records::ClassKind::Class) {
    return {"CLASS", "The Number of Classes on file is ", "--- Saving New Classes ---",
            "          <M>ore, <E>xit - ", "classes"};
  }
  return {"SUB-CLASS", "The Number of Sub-Classes on file is ", "--- Saving New Sub-Classes ---",
          "              <M>ore, <E>xit - ", "sub-classes"};
}

bool IsLetterRange(unsigned char c) { return c >= 'A' && c <= 'z'; }

// An answer to the class (or sub-class) question: the number of a class on
// file, whose name, written at column 40 of row after shift, shows a letter
// in column 42. Otherwise a beep and false: the question is asked again.
bool Accepted(Records::ClassKind kind, const std::string& answer, int row, const char* shift, float& value,
              std::string& name) {
  Records::ClassRecord record{};
  const float number = Numbers::NumberFromText(answer);
  if (answer.empty() || !Records::FindClass(kind, number, record)) {
    Speaker::Beep();
    return false;
  }
  Screen::PrintAt(row, 40, shift + Fields::Text(record.name));
  if (!IsLetterRange(Screen::CharAt(row, 42))) {
    Speaker::Beep();
    return false;
  }
  value = number;
  name = Fields::Text(record.name);
  return true;
}

}  // namespace

void EnterClasses(Records::ClassKind kind) {
  const Words words = WordsFor(kind);
  for (;;) {
    const float oldCount = Records::ClassCount(kind);
    const int room = Records::MaxCount - Numbers::RecordNumber(oldCount);
    if (room <= 0) {
      Prompt::ShowMessage(std::string("There are 99 ") + words.plural +
                          " on file, the most the count file can hold.  No more can be entered.");
      return;
    }
    Screen::SetColour(Screen::Colour::Normal);
    Screen::Clear();
    Screen::PrintAt(2, 1, std::string(" You are Entering ") + words.word);
    Screen::PrintAt(3, 1, std::string("  #         ") + words.word);
    for (int row = 4; row <= 18; ++row) Screen::PrintAt(row, 1, "]   [       ]          [");
    Screen::PrintAt(2, 40, words.countLine);
    Screen::PrintNumber(oldCount);
    const int rows = std::min(15, room);
    if (rows < 15) {
      Screen::PrintAt(20, 1, "There is room for only " + std::to_string(rows) + " more " + words.plural + ".");
    }

    std::string numbers[15];
    std::string names[15];
    for (int i = 0; i < rows; ++i) {
      Screen::Locate(i + 4, 2);
      if (!FormField::ReadFormField(3, numbers[i])) return;
      if (numbers[i].empty()) break;
      Screen::Locate(i + 4, 14);
      if (!FormField::ReadFormField(10, names[i])) return;
    }

    Screen::PrintAt(22, 1, words.savingLine);
    std::vector<Records::ClassRecord> records;
    for (int i = 0; i < rows && Numbers::NumberFromText(numbers[i]) != 0; ++i) {
      Records::ClassRecord record{};
      Fields::Set(record.number, numbers[i]);
      Fields::Set(record.name, names[i]);
      records.push_back(record);
    }
    if (!Records::AddClasses(kind, records)) {
      Prompt::ShowMessage(Records::LastError() + "  The new " + words.plural + " were not saved.");
      return;
    }

    const Prompt::Line question{22, 1, words.question};
    Screen::PrintAt(question.row, question.column, question.text);
    const int key = Prompt::ChooseKey("MmEe", question);
    if (key != 'M' && key != 'm') return;
  }
}

bool AskClassAndSubClass(Variant variant, Selection& selection) {
  selection = Selection{};
  const char* prompt = variant == Variant::Choices ? "Enter Class - " : "Enter Class (or ALL) - ";
  for (;;) {
    Screen::LargeBox();
    std::string answer;
    if (!LineInput::AskText(10, 10, prompt, answer)) return false;
    if (variant != Variant::Choices && (answer == "ALL" || answer == "all")) {
      selection.classValue = AllClasses;
      selection.all = true;
      return true;
    }
    if (Accepted(Records::ClassKind::Class, answer, 10, "", selection.classValue, selection.className)) break;
  }
  for (;;) {
    std::string answer;
    if (!LineInput::AskText(11, 10, "Enter Sub-Class - ", answer)) return false;
    const char* shift = variant == Variant::Detail ? "  " : "";
    if (Accepted(Records::ClassKind::SubClass, answer, 11, shift, selection.subClassValue,
                 selection.subClassName)) {
      return true;
    }
  }
}

bool SelectsAll(const Selection& selection) { return selection.classValue == AllClasses; }

}  // namespace Classes
