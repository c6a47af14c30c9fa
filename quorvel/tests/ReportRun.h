// A report written as a run writes it: the start, each entry, and the end,
// or the closing of a report the writer ended.
#pragma once

#include <vector>

#include "output/Job.h"
#include "output/report.h"
#include "platform/Resets.h"
#include "store/param.h"

// The Output job of the tests that drive the report writers directly.
inline Job::Job& TestJob() {
    static Job::Job job;
    return job;
}

// Each case starts with a fresh job.
inline const bool kTestJobReset = Resets::Register("TestJob", Resets::Level::Output, [] { TestJob() = Job::Job{}; });

// The report writer and the job as at program start.
inline void ResetReport() {
    report::Reset();
    TestJob() = Job::Job{};
}

// True when the report reached its end.
inline bool RunReport(const std::vector<param::Entry>& entries) {
    report::StartReport(TestJob());
    for (const param::Entry& e : entries) {
        if (!report::WriteReportEntry(TestJob(), e)) {
            report::CloseCancelledReport(TestJob());
            return false;
        }
    }
    report::EndReport(TestJob());
    return true;
}
