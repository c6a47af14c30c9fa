// The Output command's dialogs across commands of one run, as a user meets
// them: the value sets kept from one Output to the next (also after labels
// per frame, which set their Sections aside while they run), a Multi pick
// that picks nothing, and a value form left with ESC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "EntryMaker.h"
#include "OutputScenario.h"
#include "TempDir.h"
#include "output/OutputCommand.h"
#include "output/criteria.h"
#include "output/selection.h"

namespace {

using namespace Scenario;


std::string Label(std::string_view fileNo, std::string_view frame, std::initializer_list<const char*> lines) {
    std::string bytes = "\r\n" + Padded(fileNo, 12) + "-" + std::string(frame) + "\r\n";
    for (const char* d : lines) bytes += Padded(d, 35) + "\r\n";
    return bytes;
}

class OutputDialogTest : public OutputScenario {
protected:
    // Output to File REP.TXT (replaced when there); the command's report.
    static std::string Report() {
        std::remove("REP.TXT");
        Keys("FREP\ny");
        OutputCommand::OutputCommand();
        EXPECT_EQ(MemoryHost::KeysLeft(), 0u) << MemoryHost::ScreenText();
        return TempDir::read("REP.TXT");
    }
    // The value form's four fields (column 19, rows 7 to 10) as shown.
    static std::string Form() {
        return Text(19, 7, 12) + "|" + Text(19, 8, 14) + "|" + Text(19, 9, 35) + "|" + Text(19, 10, 1);
    }
    static std::string FormOf(std::string_view fileNo, std::string_view section, std::string_view description = "",
                              std::string_view descNo = " ") {
        return Padded(fileNo, 12) + "|" + Padded(section, 14) + "|" + Padded(description, 35) + "|" +
               std::string(descNo);
    }
};

// Labels per frame set the Match and And/Or Sections aside while they run;
// the next Output finds both sets as they were typed: the forms show them,
// the criteria display shows them, and they select as before.
TEST_F(OutputDialogTest, TheSectionsSetAsideForLabelsPerFrameAreThereInTheNextOutput) {
    Entries({MakeEntry("87-1", "", "Box"), MakeEntry("87-1", "12", "Twelve"), MakeEntry("87-1", "13", "Thirteen"),
             MakeEntry("87-1", "14", "Fourteen")});
    Keys("S");
    Script("M\n12{F4}O\n13{F4}P");
    Keys("Lyy");  // Label, with File # & Section, frames -5 to 50
    EXPECT_EQ(Report(), Label("87-1", "12", {"Box", "Twelve"}) + Label("87-1", "13", {"Box", "Thirteen"}) + "\x1a");

    std::string matchForm, andOrForm, match, andOr;
    Keys("S");
    Keys("M");
    AtWait([&] { matchForm = Form(); });
    Script("{F4}O");
    AtWait([&] { andOrForm = Form(); });
    Script("{F4}");
    AtWait([&] {
        match = Trimmed(2);
        andOr = Trimmed(3);
    });
    Keys("P");
    Keys("E");
    EXPECT_EQ(Report(), ReportLine("87-1", "12", "Twelve") + ReportLine("87-1", "13", "Thirteen") + "\x1a");
    EXPECT_EQ(matchForm, FormOf("", "12"));
    EXPECT_EQ(andOrForm, FormOf("", "13"));
    EXPECT_EQ(match, "Match  :" + std::string(15, ' ') + "12");
    EXPECT_EQ(andOr, "Or     :" + std::string(15, ' ') + "13");
}

// Multi with no file picked (ESC in the list, or the Space Bar before any
// ENTER) ends the command there: no question about file names, no criteria.
TEST_F(OutputDialogTest, MultiWithNoFilePickedEndsTheCommandWithoutAQuestion) {
    TempDir::write("A.DAT", std::string(62, ' ') + "\x1a");
    TempDir::write("B.DAT", std::string(62, ' ') + "\x1a");
    for (const char* keys : {"{Esc}", " "}) {
        SCOPED_TRACE(keys);
        ResetAll();
        SetUp();
        Entries({MakeEntry("87-1", "", "Box")});
        Keys("M");
        Script(keys);
        NoWait();
        EXPECT_FALSE(OutputCommand::OutputCommand());
        EXPECT_FALSE(selection::Multi());
        EXPECT_EQ(MemoryHost::ScreenText().find("Include filenames"), std::string::npos);
        EXPECT_FALSE(TempDir::exists("REP.TXT"));
    }
}

// A value form left with ESC while it holds values asks "Use these values
// (y/n)?": no leaves the set out of use and its stored values as they
// were; yes takes them. The form holds values when they were typed (ESC
// asks first whether to leave the form) or kept from an earlier Output.
TEST_F(OutputDialogTest, EscFromAFilledValueFormAsksWhetherToUseTheValues) {
    const param::Entry box = MakeEntry("87-1", "", "Box");
    const param::Entry gate = MakeEntry("87-2", "", "Golden Gate");
    const std::string all = ReportLine("87-1", "", "Box") + "\r\n" + ReportLine("87-2", "", "Golden Gate") + "\x1a";
    const std::string gateOnly = ReportLine("87-2", "", "Golden Gate") + "\x1a";
    const struct {
        const char* what;
        bool kept;        // a first Output stored GATE as the Match values
        const char* typed;  // typed into the Match form before ESC
        char answer;
        std::string report;
    } cases[] = {
        {"typed, n", false, "\n\nGATE", 'n', all},
        {"typed, y", false, "\n\nGATE", 'y', gateOnly},
        {"kept, n", true, "", 'n', all},
        {"kept, y", true, "", 'y', gateOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        SetUp();
        Entries({box, gate});
        if (c.kept) {
            Keys("S");
            Script("M\n\nGATE{F4}P");
            Keys("E");
            ASSERT_EQ(Report(), gateOnly);
        }
        // The form holds values after the answer when the earlier ones were
        // kept or these were taken.
        const bool stored = c.answer == 'y' || c.kept;
        std::string leave, question, rowShown, again;
        Keys("S");
        Keys("M");
        Script(c.typed);
        Esc();
        if (!c.kept) {
            AtWait([&] { leave = Trimmed(24); });
            Keys("y");
        }
        AtWait([&] { question = Trimmed(24); });
        Keys(std::string(1, c.answer));
        AtWait([&] { rowShown = Trimmed(2); });
        // The same form again shows what is stored: the values typed and
        // not taken are gone, the values kept are still there.
        Keys("M");
        AtWait([&] { again = Form(); });
        Esc();
        if (stored) Keys(std::string(1, c.answer));
        Keys("P");
        Keys("E");
        EXPECT_EQ(Report(), c.report);
        if (!c.kept) {
            EXPECT_EQ(leave, "Exit without entering this (y/n)?");
        }
        EXPECT_EQ(question, "Use these values (y/n)?");
        EXPECT_EQ(rowShown, c.answer == 'y' ? "Match  :" + std::string(31, ' ') + "GATE" : "Match  :");
        EXPECT_EQ(again, FormOf("", "", stored ? "GATE" : ""));
    }
}

}  // namespace
