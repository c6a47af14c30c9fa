// Every test case starts from the program's first state, whatever ran before
// it in this process and in whatever order: the registered resets of every
// module run before each case.
#include <gtest/gtest.h>

#include "platform/Resets.h"

namespace {

class ResetBeforeEachCase : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { Resets::RunAll(); }
};

const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachCase);
  return true;
}();

}  // namespace
