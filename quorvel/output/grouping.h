// Groups of entries: the run of consecutive entries that share a File #, and
// inside it the run that shares a Section; whether a group meets the
// criteria (its lines together, not one line alone); and the pass that
// writes the qualifying groups.
#pragma once

#include "output/Job.h"

namespace grouping {

// The run of entries around table position index with that entry's File #
// (all 12 characters equal).
void GroupBounds(int index, int& first, int& last);

// Inside first..last (a File # run), the run around index with that entry's
// Section (all 14 characters equal); first and last are narrowed to it.
void SectionBounds(int index, int& first, int& last);

// Some entry of the group lies in range and the group's lines together hold
// the match values.
bool GroupQualifies(int first, int last);

// The pass of Output by File #, by Section, and by Label without frames;
// bySection: groups are File # and Section runs. False when the report was
// ended while writing.
bool GroupPass(Job::Job& job, bool bySection);

}  // namespace grouping
