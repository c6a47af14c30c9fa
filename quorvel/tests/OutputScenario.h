// The fixture of the tests that drive the Output command as a user does:
// the entry form's hooks the criteria dialog draws with, the quit question
// of a form left with ESC, a scratch directory, an open data file named
// OPEN, and its table filled as a freshly opened file; and a report line as Output to File
// writes it.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "EntryMaker.h"
#include "Scenario.h"
#include "TempDir.h"
#include "store/param.h"

// A report line as Output to File writes it.
inline std::string ReportLine(std::string_view fileNo, std::string_view section = "",
                              std::string_view description = "", char descNo = ' ') {
    return Padded(fileNo, 12) + " " + Padded(section, 14) + " " + Padded(description, 35) + " " + descNo + "\r\n";
}

class OutputScenario : public Scenario::Test {
protected:
    void SetUp() override {
        Scenario::Test::SetUp();
        criteria::SetFormHooks({screen::DrawEntryForm,
                                [](bool on) { screen::SetFormMode(on ? screen::FormMode::Modifying : screen::FormMode::None); },
                                screen::ConfirmLeaveForm});
        Edit::SetQuitConfirm(screen::ConfirmLeaveForm);
        std::strcpy(file::TableForTests().name, "OPEN");
    }
    TempDir dir;

    // A freshly opened data file holding the entries, in order.
    static void Entries(std::initializer_list<param::Entry> entries) {
        file::EntryTable& t = file::TableForTests();
        t.count = 0;
        for (const param::Entry& e : entries) t.entries[t.count++] = e;
        t.inOrder = true;
        t.changed = false;
    }
};
