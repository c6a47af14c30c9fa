#include <gtest/gtest.h>

#include <vector>

#include "Scenario.h"
#include "platform/MemoryHost.h"
#include "toolkit/Sounds.h"
#include "toolkit/audio.h"

namespace {

using Sounds::Style;

using SoundsTest = Scenario::Test;

TEST_F(SoundsTest, TheStyleDecidesWhichSoundIsHeard) {
    struct Case {
        Style style;
        bool beep, sweep;
    };
    const Case cases[] = {{Style::Silent, false, false}, {Style::NoBeep, false, true}, {Style::Full, true, true}};
    for (const Case& c : cases) {
        Scenario::ResetAll();
        Sounds::SetStyle(c.style);
        Sounds::ErrorBeep();
        EXPECT_EQ(!MemoryHost::Tones().empty(), c.beep) << int(c.style);
        Scenario::ResetAll();
        Sounds::SetStyle(c.style);
        Sounds::SortSweep(0);
        EXPECT_EQ(!MemoryHost::Tones().empty(), c.sweep) << int(c.style);
    }
}

TEST_F(SoundsTest, ErrorBeepIs220HzFor100Ms) {
    Sounds::SetStyle(Style::Full);
    Sounds::ErrorBeep();
    const auto& tones = MemoryHost::Tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].hz, 220u);
    EXPECT_EQ(tones[1].hz, 0u);
    EXPECT_EQ(tones[1].atMs - tones[0].atMs, 100u);
}

TEST_F(SoundsTest, SortSweepAlternatesAFallingAndARisingSeries) {
    Sounds::SetStyle(Style::NoBeep);
    Sounds::SortSweep(0);
    EXPECT_EQ(Scenario::Tones(), (std::vector<unsigned>{200, 100, 190, 110, 180, 120, 170, 130, 160, 0}));

    Scenario::ResetAll();
    Sounds::SetStyle(Style::Full);
    Sounds::SortSweep(900);
    EXPECT_EQ(Scenario::Tones(),
              (std::vector<unsigned>{2000, 1000, 1900, 1100, 1800, 1200, 1700, 1300, 1600, 0}));
}

TEST_F(SoundsTest, SweepPausesKeepTheirProportionsAndLastAFractionOfASecond) {
    Sounds::SetStyle(Style::Full);
    Sounds::SortSweep(50);
    const auto& tones = MemoryHost::Tones();
    ASSERT_EQ(tones.size(), 10u);
    const double first = static_cast<double>(tones[1].atMs - tones[0].atMs);
    for (int i = 0; i < 9; ++i) {
        const int d = 105 - 2 * i;
        const double pause = static_cast<double>(tones[i + 1].atMs - tones[i].atMs);
        const double expected = first * (d + 1) * (d + 1) / (106.0 * 106.0);
        EXPECT_NEAR(pause, expected, 1.0) << "pause " << i;
    }
    const std::uint64_t total = tones.back().atMs - tones.front().atMs;
    EXPECT_GT(total, 100u);
    EXPECT_LT(total, 1000u);
}

TEST_F(SoundsTest, TonesOf18HzAndBelowAreIgnored) {
    audio::Tone(18);
    audio::Tone(0);
    EXPECT_TRUE(MemoryHost::Tones().empty());
    audio::Tone(19);
    audio::SpeakerOff();
    EXPECT_EQ(Scenario::Tones(), (std::vector<unsigned>{19, 0}));
}

}  // namespace
