// The label layouts of Output by Label on the screen, in a text file and on
// the printer. Customisation entries (a '!' first or second in the File #)
// are never written on labels.
#pragma once

#include "output/Job.h"
#include "store/param.h"

namespace labels {

// Writes the entry on the job's current label, beginning a new label first
// when one is due; false when the report is to end.
bool WriteLabelLine(Job::Job& job, const param::Entry& entry);

}  // namespace labels
