#include "ClassList.h"

#include <string_view>

#include "Channel.h"
#include "Fields.h"
#include "Prompt.h"
#include "Records.h"
#include "Screen.h"

namespace ClassList {

namespace {

constexpr int PauseRow = 22;
constexpr int ScreenPage = 20;  // lines on the screen before a pause

// The records of one list, each as its number field, a comma zone and its
// name field. False when the list is to end (ESC, a printer or file error).
bool ListRecords(Records::ClassKind kind, bool printer, int& lines) {
  const int count = Records::LastClass(kind);
  for (int r = 1; r <= count; ++r) {
    Records::ClassRecord record{};
    if (!Records::ReadClass(kind, r, record)) {
      Prompt::ShowMessage(Records::LastError());
      return false;
    }
    if (!(Channel::Text(Fields::Text(record.number)) && Channel::CommaZone() &&
          Channel::Line(Fields::Text(record.name)))) {
      return false;
    }
    ++lines;
    if (!printer && lines > ScreenPage) {
      if (!Channel::Pause(PauseRow, "Hit Return to Continue")) return false;
      lines = 0;
      Screen::Clear();
    }
  }
  return true;
}

}  // namespace

void ListClasses() {
  if (!Channel::Ask(Channel::Question::Classes)) return;
  const bool printer = Channel::Selected() == Channel::Target::Printer;
  Screen::SetColour(Screen::Colour::Normal);
  // The title and the first heading take the first two rows of the screen.
  int lines = printer ? 0 : 2;
  if (!(Channel::Line("\fList of Class/Sub Class") && Channel::Line("***   Classes   ***"))) return;
  if (!ListRecords(Records::ClassKind::Class, printer, lines)) return;
  if (!(Channel::Line(" ") && Channel::Line("*** Sub-Classes *** "))) return;
  lines += 2;
  if (!ListRecords(Records::ClassKind::SubClass, printer, lines)) return;
  if (!printer) Channel::Pause(PauseRow, "Hit Return to Continue ");
}

}  // namespace ClassList
