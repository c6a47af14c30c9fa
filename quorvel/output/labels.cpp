#include "output/labels.h"

namespace labels {

bool WriteLabelLine(const param::Entry&) { return true; }

}  // namespace labels
