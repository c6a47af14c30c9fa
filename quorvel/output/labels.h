// The label layouts of Output by Label on the screen, in a text file and on
// the printer. Customisation entries (a '!' first or second in the File #)
// are never written on labels.
#pragma once

#include "store/param.h"

namespace labels {

// Writes the entry on the current label, beginning a new label first when
// one is due; false when the report is to end.
bool WriteLabelLine(const param::Entry& entry);

}  // namespace labels
