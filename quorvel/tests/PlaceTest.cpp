#include <gtest/gtest.h>

#include "Scenario.h"
#include "platform/Video.h"
#include "toolkit/Place.h"

namespace {

using PlaceTest = Scenario::Test;

TEST_F(PlaceTest, SetCursorIgnoresPositionsOffTheScreenAndTheLastCell) {
    struct Case {
        int column, row;
        bool moves;
    };
    const Case cases[] = {
        {0, 0, true},   {78, 24, true}, {79, 23, true}, {79, 24, false},
        {80, 0, false}, {0, 25, false}, {-1, 3, false}, {3, -1, false},
    };
    for (const Case& c : cases) {
        Place::PutCursor(10, 10);
        Place::SetCursor(c.column, c.row);
        const Place::Position at = Place::GetCursor();
        if (c.moves) {
            EXPECT_EQ(at.column, c.column) << c.column << "," << c.row;
            EXPECT_EQ(at.row, c.row) << c.column << "," << c.row;
        } else {
            EXPECT_EQ(at.column, 10) << c.column << "," << c.row;
            EXPECT_EQ(at.row, 10) << c.column << "," << c.row;
        }
    }
}

TEST_F(PlaceTest, ClearScreenBlanksEveryCellAndPutsTheCursorAtOneOne) {
    Video::Put(0, 0, 'x', 0x1F);
    Video::Put(79, 24, 'y', 0x5A);
    Place::ClearScreen();
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(Scenario::Row(r), std::string(80, ' '));
        EXPECT_TRUE(Scenario::AttrRun(0, r, 80, 0x07));
    }
    EXPECT_EQ(Place::GetCursor().column, 1);
    EXPECT_EQ(Place::GetCursor().row, 1);
}

TEST_F(PlaceTest, RectanglesKeepTheOtherHalfOfTheCellAndClipAtTheEdges) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) Video::Put(c, r, 'x', 0x1F);

    Place::ClearRect(77, 23, 10, 10);  // cut to 3 x 2
    EXPECT_EQ(Scenario::Text(76, 23, 4), "x   ");
    EXPECT_EQ(Scenario::Text(76, 24, 4), "x   ");
    EXPECT_EQ(Scenario::Text(76, 22, 4), "xxxx");
    EXPECT_EQ(Scenario::Attr(78, 24), 0x1F);

    Place::PaintRect(0x70, 0, 0, 2, 1);
    EXPECT_EQ(Scenario::Attr(1, 0), 0x70);
    EXPECT_EQ(Scenario::Attr(2, 0), 0x1F);
    EXPECT_EQ(Scenario::Text(0, 0, 2), "xx");

    // Nothing happens for an empty rectangle or a start off the screen.
    Place::ClearRect(0, 0, 0, 5);
    Place::ClearRect(0, 0, 5, 0);
    Place::ClearRect(80, 0, 5, 5);
    Place::PaintRect(0x00, 0, 25, 5, 5);
    EXPECT_EQ(Scenario::Text(0, 0, 5), "xxxxx");
    EXPECT_EQ(Scenario::Attr(0, 24), 0x1F);
}

TEST_F(PlaceTest, TheCursorIsAnUnderlineOrHidden) {
    Place::HideCursor();
    EXPECT_EQ(Video::GetCursorShape(), Video::CursorShape::Hidden);
    Place::ShowCursor();
    EXPECT_EQ(Video::GetCursorShape(), Video::CursorShape::Underline);
}

TEST_F(PlaceTest, TheAdapterComesFromTheHost) {
    Scenario::ResetAll(false);
    EXPECT_FALSE(Place::ColourAdapter());
    Scenario::ResetAll(true);
    EXPECT_TRUE(Place::ColourAdapter());
}

}  // namespace
