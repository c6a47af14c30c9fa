// A report written as a run writes it: the start, each entry, and the end,
// or the closing of a report the writer ended.
#pragma once

#include <vector>

#include "output/report.h"
#include "store/param.h"

// True when the report reached its end.
inline bool RunReport(const std::vector<param::Entry>& entries) {
    report::StartReport();
    for (const param::Entry& e : entries) {
        if (!report::WriteReportEntry(e)) {
            report::CloseCancelledReport();
            return false;
        }
    }
    report::EndReport();
    return true;
}
