#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "EntryMaker.h"
#include "Scenario.h"
#include "ordering/qsort.h"

namespace {

class QsortTest : public Scenario::Test {
protected:
    void SetUp() override { Scenario::ResetAll(); }
};

std::vector<param::Entry> RandomEntries(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<param::Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string fileNo = std::to_string(80 + random() % 10) + "-" + std::to_string(random() % 200);
        const std::string section = std::to_string(random() % 30);
        entries.push_back(MakeEntry(fileNo, section, "d" + std::to_string(random() % 5),
                                    static_cast<char>('0' + random() % 10)));
    }
    return entries;
}

TEST_F(QsortTest, SortsEveryOrderAndKeepsEveryEntry) {
    for (pattern::Before before : {pattern::StandardBefore, pattern::MethodBefore, pattern::AsciiBefore}) {
        for (int count : {2, 3, 17, 950}) {
            std::vector<param::Entry> entries = RandomEntries(count, static_cast<unsigned>(count));
            const std::vector<param::Entry> original = entries;
            Qsort::SortTable(entries.data(), count - 1, before);
            for (int i = 1; i < count; ++i) EXPECT_FALSE(before(entries[i], entries[i - 1])) << i;
            const auto bytes = [](const param::Entry& e) { return std::string(reinterpret_cast<const char*>(&e), 62); };
            std::vector<std::string> a, b;
            for (const auto& e : entries) a.push_back(bytes(e));
            for (const auto& e : original) b.push_back(bytes(e));
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
        }
    }
}

TEST_F(QsortTest, AsterisksTrailFromTheCursorInInfoColours) {
    std::vector<param::Entry> entries = RandomEntries(950, 7);
    Place::SetCursor(0, 11);
    Qsort::SortTable(entries.data(), 949, pattern::StandardBefore);
    const std::string row = MemoryHost::Row(11);
    EXPECT_EQ(row.substr(0, 79), std::string(79, '*'));
    EXPECT_EQ(MemoryHost::Attr(0, 11), Wstring::RegularAttr(Wstring::ColourRole::Info));
    EXPECT_GT(Place::GetCursor().row, 11);  // the trail went on to the next rows
}

TEST_F(QsortTest, SortedInputAndSingleEntries) {
    std::vector<param::Entry> entries = {MakeEntry("1"), MakeEntry("2"), MakeEntry("3")};
    Qsort::SortTable(entries.data(), 2, pattern::AsciiBefore);
    EXPECT_EQ(FileNoOf(entries[0]).substr(0, 1), "1");
    EXPECT_EQ(FileNoOf(entries[2]).substr(0, 1), "3");
    Qsort::SortTable(entries.data(), 0, pattern::AsciiBefore);
    EXPECT_EQ(MemoryHost::Row(1).find('*'), std::string::npos);
}

}  // namespace
