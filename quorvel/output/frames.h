// Labels per film frame: a Section read as the frame numbers -5 to 50 it
// names (numbers, and every frame of its first range), the lowest and
// highest frame of a File # group, whether a group earns a label for a
// frame, and the pass that writes one label per frame.
#pragma once

#include <string_view>

#include "output/Job.h"

namespace frames {

constexpr int kLowest = -5;
constexpr int kHighest = 50;

// The Section names frame n: n occurs in its Section key, or lies within
// the first range of the key.
bool FrameMatches(int n, std::string_view section);

// The lowest and highest frame the Sections of the group (table positions
// first to last) name, narrowed by the From and To Sections; 0 and 0 when
// none names a frame.
void FrameRange(int first, int last, int& lo, int& hi);

// The group earns a label for frame n.
bool GroupQualifiesForFrame(int first, int last, int n);

// Before the run: the Match and And/Or Sections are copied aside and
// emptied in their sets, so that the match tests leave them out; after it
// they are put back.
void SetSectionsAside();
void PutSectionsBack();

// The label-per-frame pass over the entry table; false when the report was
// ended while writing.
bool FramePass(Job::Job& job);

// Nothing set aside (for tests).
void Reset();

}  // namespace frames
