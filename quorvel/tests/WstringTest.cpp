#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"
#include "toolkit/Place.h"
#include "toolkit/Wstring.h"

namespace {

using Wstring::ColourRole;
using Wstring::DisplayMode;

using WstringTest = Scenario::Test;

TEST_F(WstringTest, DefaultRoleTableAndRecomputedAttributes) {
    struct Case {
        ColourRole role;
        std::uint8_t regular, reverse;
    };
    const Case defaults[] = {
        {ColourRole::Background, 0x00, 0x77}, {ColourRole::Menus, 0x70, 0x1F}, {ColourRole::Text, 0x07, 0x70},
        {ColourRole::Info, 0x30, 0x3E},       {ColourRole::Status, 0x5A, 0x0E},
    };
    for (const Case& c : defaults) {
        EXPECT_EQ(Wstring::RegularAttr(c.role), c.regular) << int(c.role);
        EXPECT_EQ(Wstring::ReverseAttr(c.role), c.reverse) << int(c.role);
    }

    Wstring::SetRoleColours(ColourRole::Text, {{14, 1}, {1, 6}});
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Text), 0x1E);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Text), 0x61);
    EXPECT_EQ(Wstring::GetRoleColours(ColourRole::Text).reverse.background, 6);

    // The background role is fixed; out-of-range numbers never set blink.
    Wstring::SetRoleColours(ColourRole::Background, {{15, 7}, {15, 7}});
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Background), 0x00);
    Wstring::SetRoleColours(ColourRole::Info, {{16, 8}, {15, 7}});
    EXPECT_EQ(Wstring::RegularAttr(ColourRole::Info), 0x00);
    EXPECT_EQ(Wstring::ReverseAttr(ColourRole::Info), 0x7F);
}

TEST_F(WstringTest, ColourWritesClipAtTheRightEdge) {
    Place::SetCursor(75, 3);
    Wstring::WriteRole(ColourRole::Text, "0123456789");
    EXPECT_EQ(Scenario::Text(75, 3, 5), "01234");
    EXPECT_EQ(Scenario::Text(0, 4, 5), "     ");
    EXPECT_TRUE(Scenario::AttrRun(75, 3, 5, 0x07));
    EXPECT_EQ(Place::GetCursor().column, 75);  // 85 lies beyond the edge
    EXPECT_EQ(Place::GetCursor().row, 3);

    Place::SetCursor(10, 3);
    Wstring::WriteRole(ColourRole::Menus, "abc");
    EXPECT_EQ(Place::GetCursor().column, 13);
    EXPECT_TRUE(Scenario::AttrRun(10, 3, 3, 0x70));
}

TEST_F(WstringTest, ColourWritesFromColumn79StartOnTheNextRow) {
    Place::SetCursor(79, 5);
    Wstring::WriteRole(ColourRole::Status, "abc");
    EXPECT_EQ(Scenario::Text(0, 6, 3), "abc");
    EXPECT_EQ(Scenario::Text(79, 5, 1), " ");
    EXPECT_EQ(Place::GetCursor().column, 3);
    EXPECT_EQ(Place::GetCursor().row, 6);

    // On the bottom row the write starts at the start of that row.
    Place::PutCursor(79, 24);
    Wstring::WriteRole(ColourRole::Status, "xy");
    EXPECT_EQ(Scenario::Text(0, 24, 2), "xy");
    EXPECT_EQ(Scenario::Text(79, 24, 1), " ");
}

TEST_F(WstringTest, MonochromeWritesWrapAndUseTwoAttributes) {
    Wstring::SetDisplayMode(DisplayMode::Monochrome);
    Place::SetCursor(75, 3);
    Wstring::WriteRole(ColourRole::Menus, "0123456789");
    EXPECT_EQ(Scenario::Text(75, 3, 5), "01234");
    EXPECT_EQ(Scenario::Text(0, 4, 5), "56789");
    EXPECT_TRUE(Scenario::AttrRun(75, 3, 5, 0x07));
    EXPECT_EQ(Place::GetCursor().column, 5);
    EXPECT_EQ(Place::GetCursor().row, 4);

    for (ColourRole role : {ColourRole::Background, ColourRole::Status, ColourRole::Info}) {
        Place::SetCursor(0, 10);
        Wstring::WriteRole(role, "r");
        EXPECT_EQ(Scenario::Attr(0, 10), 0x07) << int(role);
        Place::SetCursor(0, 10);
        Wstring::SetReverseOnce();
        Wstring::WriteRole(role, "r");
        EXPECT_EQ(Scenario::Attr(0, 10), 0x70) << int(role);
    }

    // The write stops at the last cell of the screen; the cursor stays on row 24.
    Place::SetCursor(77, 24);
    Wstring::WriteRole(ColourRole::Text, "abcdef");
    EXPECT_EQ(Scenario::Text(77, 24, 3), "abc");
    EXPECT_EQ(Place::GetCursor().row, 24);

    // An empty text writes nothing and leaves the cursor.
    Place::SetCursor(40, 12);
    Wstring::WriteRole(ColourRole::Text, "");
    EXPECT_EQ(Place::GetCursor().column, 40);
}

TEST_F(WstringTest, ReverseColoursLastForOneWrite) {
    Place::SetCursor(0, 1);
    Wstring::SetReverseOnce();
    Wstring::WriteRole(ColourRole::Menus, "a");
    Wstring::WriteRole(ColourRole::Menus, "b");
    EXPECT_EQ(Scenario::Attr(0, 1), 0x1F);
    EXPECT_EQ(Scenario::Attr(1, 1), 0x70);
}

TEST_F(WstringTest, WriteAtAndBlankAtLeaveTheCursorAndUseStatus) {
    Place::SetCursor(30, 10);
    Wstring::WriteAt(2, 20, "hello");
    Wstring::BlankAt(3, 20, 2);
    EXPECT_EQ(Scenario::Text(2, 20, 5), "h  lo");
    EXPECT_TRUE(Scenario::AttrRun(2, 20, 5, 0x5A));
    EXPECT_EQ(Place::GetCursor().column, 30);
    EXPECT_EQ(Place::GetCursor().row, 10);
}

TEST_F(WstringTest, TextsEndAtTheFirstNulOrTheirCapacity) {
    char full[4] = {'a', 'b', 'c', 'd'};  // no terminator
    char cut[8] = "xy\0zz";
    const std::string withNul("pq\0r", 4);
    Place::SetCursor(0, 2);
    Wstring::WriteRole(ColourRole::Text, full);
    Wstring::WriteRole(ColourRole::Text, cut);
    Wstring::WriteRole(ColourRole::Text, withNul);
    EXPECT_EQ(Scenario::Text(0, 2, 9), "abcdxypq ");
    EXPECT_EQ(Wstring::Str(full).size(), 4u);
}

}  // namespace
