#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace {

using misc::HintSet;
using misc::MessageArea;

using MiscTest = Scenario::Test;

void Fill() {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) Video::Put(c, r, '#', 0x1F);
}

TEST_F(MiscTest, MessagesBlankTheirAreaAndMayRunPastIt) {
    Fill();
    misc::ShowMessage(MessageArea::MessageLine, " ");
    EXPECT_EQ(Scenario::Text(0, 24, 54), std::string(53, ' ') + "#");
    EXPECT_TRUE(Scenario::AttrRun(0, 24, 53, 0x5A));

    // ExitHint blanks 47-59, but its 23 characters cover 47-69.
    misc::ShowMessage(MessageArea::ExitHint, "F1 - Info.  ESC to Exit");
    EXPECT_EQ(Scenario::Text(46, 23, 25), "#F1 - Info.  ESC to Exit#");

    // A short text in the file name field leaves the rest blank.
    misc::ShowMessage(MessageArea::FileNameField, "DEMO");
    EXPECT_EQ(Scenario::Text(54, 24, 26), "#DEMO" + std::string(21, ' '));

    // The input label is written at (4, 19) without blanking anything.
    misc::ShowMessage(MessageArea::InputLabel, "Name: ");
    EXPECT_EQ(Scenario::Text(3, 19, 8), "#Name: #");
    EXPECT_EQ(Place::GetCursor().column, 10);
    EXPECT_EQ(Place::GetCursor().row, 19);
}

TEST_F(MiscTest, EveryAreaStartsWhereItShould) {
    struct Case {
        MessageArea area;
        int column, row, width;
    };
    const Case cases[] = {
        {MessageArea::TopLine, 8, 0, 67},       {MessageArea::HintLine, 10, 23, 60},
        {MessageArea::ExitHint, 47, 23, 13},    {MessageArea::CountField, 75, 23, 3},
        {MessageArea::ModeField, 62, 22, 14},   {MessageArea::MessageLine, 0, 24, 53},
        {MessageArea::FileNameField, 55, 24, 25}, {MessageArea::NoteLine, 5, 17, 50},
    };
    for (const Case& c : cases) {
        Fill();
        misc::ShowMessage(c.area, "@");
        const int from = c.column > 0 ? c.column - 1 : 0;
        const std::string expected = std::string(c.column > 0 ? "#" : "") + "@" + std::string(c.width - 1, ' ') +
                                     (c.column + c.width < 80 ? "#" : "");
        EXPECT_EQ(Scenario::Text(from, c.row, static_cast<int>(expected.size())), expected) << int(c.area);
    }
}

TEST_F(MiscTest, HintSetTextsWithTheirArrows) {
    const std::string barLine = "\x1B \x1A then \x19 or ENTER, or 1st letter,";
    const std::string columnLine = "\x19 \x18 then ENTER, or 1st letter,  F1 - Info.  \x18 or ESC to Exit";
    struct Case {
        HintSet mode;
        std::string row23, row24;
    };
    const std::string blank24(53, ' ');
    const Case cases[] = {
        {HintSet::BrowseHints, "          PgUp  PgDn  Home  End  Arrow Keys,     F1-Info.  ESC to Exit",
         "ENTER to Modify,  F7-delete F8-undelete."},
        {HintSet::AddHints, "          F7-delete F8-undel F9-prior F10-next   F1-Info.  ESC to Exit",
         "Press ENTER on the last field to add."},
        {HintSet::ModifyHints, "          F7-delete F8-undel F9-prior F10-next   F1-Info.  ESC to Exit",
         "Edit then press F4 (or ENTER on the last field)."},
        {HintSet::BarMenuHints, "          " + barLine + "  F1 - Info.  ESC to Exit", ""},
        {HintSet::ColumnMenuHints, "          " + columnLine, ""},
        {HintSet::ExitOnlyHint, std::string(47, ' ') + "F1 - Info.  ESC to Exit", ""},
        {HintSet::CancelHint, std::string(57, ' ') + "ESC to Cancel", ""},
    };
    for (const Case& c : cases) {
        Scenario::ResetAll();
        misc::ShowHints(c.mode);
        EXPECT_EQ(Scenario::Trimmed(23), c.row23) << int(c.mode);
        EXPECT_EQ(Scenario::Trimmed(24), c.row24) << int(c.mode);
        EXPECT_EQ(Scenario::Trimmed(0), "") << int(c.mode);
    }

    misc::ShowHints(HintSet::Banner);
    EXPECT_EQ(Scenario::Text(8, 0, 18), "Quorvel  ver. 1.01");
    EXPECT_LE(misc::kBanner.size(), 67u);
}

TEST_F(MiscTest, ClearHintsEmptiesTheAreasOfItsMode) {
    misc::ShowHints(HintSet::Banner);
    misc::ShowHints(HintSet::AddHints);
    misc::ClearHints(HintSet::ExitOnlyHint);  // the hint line, with the blanked exit tail
    EXPECT_EQ(Scenario::Text(10, 23, 60), std::string(60, ' '));
    EXPECT_EQ(Scenario::Trimmed(23), "");
    EXPECT_NE(Scenario::Trimmed(24), "");
    EXPECT_NE(Scenario::Trimmed(0), "");

    misc::ShowHints(HintSet::ModifyHints);
    misc::ClearHints(HintSet::ModifyHints);
    EXPECT_EQ(Scenario::Text(10, 23, 60), std::string(60, ' '));
    EXPECT_EQ(Scenario::Trimmed(24), "");
    misc::ClearHints(HintSet::Banner);
    EXPECT_EQ(Scenario::Trimmed(0), "");
}

TEST_F(MiscTest, PaintAreaInBothDisplayModes) {
    Fill();
    misc::PaintArea(misc::AreaKind::WorkArea);
    misc::PaintArea(misc::AreaKind::LegendBox);
    misc::PaintArea(misc::AreaKind::StatusRows);
    EXPECT_EQ(Scenario::Row(1), std::string(80, '#'));  // hidden, not erased
    EXPECT_TRUE(Scenario::AttrRun(0, 1, 80, 0x00));
    EXPECT_TRUE(Scenario::AttrRun(0, 21, 80, 0x00));
    EXPECT_TRUE(Scenario::AttrRun(19, 13, 37, 0x30));
    EXPECT_TRUE(Scenario::AttrRun(19, 20, 37, 0x30));
    EXPECT_EQ(Scenario::Attr(18, 13), 0x00);
    EXPECT_EQ(Scenario::Attr(56, 20), 0x00);
    EXPECT_TRUE(Scenario::AttrRun(0, 22, 80, 0x5A));
    EXPECT_TRUE(Scenario::AttrRun(0, 24, 80, 0x5A));
    EXPECT_EQ(Scenario::Attr(0, 0), 0x1F);

    Wstring::SetDisplayMode(Wstring::DisplayMode::Monochrome);
    Fill();
    misc::PaintArea(misc::AreaKind::WorkArea);
    misc::PaintArea(misc::AreaKind::LegendBox);
    misc::PaintArea(misc::AreaKind::StatusRows);
    EXPECT_EQ(Scenario::Row(1), std::string(80, ' '));
    EXPECT_EQ(Scenario::Row(21), std::string(80, ' '));
    EXPECT_EQ(Scenario::Row(22), std::string(80, '#'));
    EXPECT_TRUE(Scenario::AttrRun(0, 13, 80, 0x1F));
    EXPECT_TRUE(Scenario::AttrRun(0, 22, 80, 0x1F));
}

TEST_F(MiscTest, BaseScreenIsTheStatusRowsAndALineOnRow22) {
    Place::SetCursor(5, 5);
    misc::DrawBaseScreen();
    EXPECT_EQ(Scenario::Row(22), std::string(80, '\xC4'));
    EXPECT_TRUE(Scenario::AttrRun(0, 22, 80, 0x5A));
    EXPECT_TRUE(Scenario::AttrRun(0, 24, 80, 0x5A));
    EXPECT_EQ(Place::GetCursor().column, 5);
}

TEST_F(MiscTest, EditModeIndicatorJoinsTheSeparatorLine) {
    misc::DrawBaseScreen();
    Place::HideCursor();
    misc::ShowEditMode(true);
    EXPECT_EQ(Scenario::Text(60, 22, 18), "\xC4\xC4\xC4\xC4\xC4insert mode\xC4\xC4");
    EXPECT_TRUE(Scenario::CursorShown());
    misc::ShowEditMode(false);
    EXPECT_EQ(Scenario::Text(60, 22, 18), "\xC4\xC4overwrite mode\xC4\xC4");
}

}  // namespace
