#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "Scenario.h"

#include "platform/Keyboard.h"
#include "platform/MemoryHost.h"
#include "platform/Video.h"

namespace {

class MemoryHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryHost::Reset();
        Keyboard::Reset();
    }
};

TEST_F(MemoryHostTest, CellsOutsideTheScreenAreIgnored) {
    Video::Put(79, 24, 'x', 0x1F);
    Video::Put(80, 0, 'y', 0x1F);
    Video::Put(0, 25, 'y', 0x1F);
    EXPECT_EQ(Video::At(79, 24).ch, 'x');
    EXPECT_EQ(Video::At(79, 24).attr, 0x1F);
    EXPECT_EQ(Video::At(80, 0).ch, ' ');
    EXPECT_EQ(MemoryHost::Row(0), std::string(80, ' '));
}

TEST_F(MemoryHostTest, ChecksRunAtTheWaitAndKeysArriveInOrder) {
    Video::PutChar(0, 0, 'A');
    bool checked = false;
    MemoryHost::Check([&] {
        checked = true;
        EXPECT_EQ(MemoryHost::Row(0)[0], 'A');
    });
    MemoryHost::Keys("b\n");
    MemoryHost::Extended(Keyboard::Scan::F1);
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary('b'));
    EXPECT_TRUE(checked);
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary(Keyboard::kEnter));
    EXPECT_EQ(Keyboard::Read(), Keyboard::Extended(Keyboard::Scan::F1));
    EXPECT_THROW(Keyboard::Read(), MemoryHost::ScriptEnded);
}

TEST_F(MemoryHostTest, PollsSeeOnlyTypedAheadKeys) {
    MemoryHost::TypeAhead("xy");
    MemoryHost::Keys("z");
    Keyboard::Discard();
    EXPECT_FALSE(Keyboard::Waiting(0));
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary('z'));
}

TEST_F(MemoryHostTest, IdleAdvancesTheVirtualClockInTimedWaits) {
    MemoryHost::Idle(1000);
    MemoryHost::Keys("k");
    int waits = 0;
    while (!Keyboard::Waiting(250)) ++waits;
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(MemoryHost::Now(), 1000u);
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary('k'));
}

int breaks = 0;
void CountBreak() { ++breaks; }

TEST_F(MemoryHostTest, BreakCallsTheHookAndReadingGoesOn) {
    breaks = 0;
    Keyboard::SetBreakHook(CountBreak);
    MemoryHost::Break();
    MemoryHost::Keys("a");
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary('a'));
    EXPECT_EQ(breaks, 1);
}

// The end of a scenario: a key never read or a check that never ran fails
// it; a NoWait mark is where the program must not wait.
TEST_F(MemoryHostTest, AScriptNotUsedUpFailsTheScenario) {
    MemoryHost::Keys("a");
    EXPECT_NONFATAL_FAILURE(Scenario::ExpectScriptUsedUp(), "1 scripted key(s) unread");
    MemoryHost::Check([] {});
    EXPECT_NONFATAL_FAILURE(Scenario::ExpectScriptUsedUp(), "1 check(s) that never ran");
    MemoryHost::NoWait();
    Scenario::ExpectScriptUsedUp();  // a mark the program respected

    MemoryHost::Keys("a");
    MemoryHost::NoWait();
    EXPECT_EQ(Keyboard::Read(), Keyboard::Ordinary('a'));
    try {
        Keyboard::Read();
        ADD_FAILURE() << "a wait at a NoWait mark went on";
    } catch (const MemoryHost::ScriptEnded& e) {
        EXPECT_NE(std::string(e.what()).find("where the script says it must not"), std::string::npos) << e.what();
    }
    Scenario::ExpectScriptUsedUp();
}

}  // namespace
