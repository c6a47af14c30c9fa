// The colour dialog: the four settable colour roles, each shown as its
// regular and reverse colour pair written in those very colours, changed
// with the arrow keys and shown again after every key.
#pragma once

namespace set {

// Reached in the Colour display mode on a cleared screen. Up / Down choose
// the role, Home the half (regular or reverse), Left the foreground (15
// wraps to 0), Right the background (7 wraps to 0); End, Del or ESC leave.
// True when an attribute is not what it was when the dialog opened.
bool ColorsDialog();

}  // namespace set
