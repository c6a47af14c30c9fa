// A small set of recipe files for the list tests, and a way to run one list
// operation as the main menu would (files opened first, print job ended).
#pragma once

#include <string>
#include <vector>

#include "Scenario.h"

namespace ListFixture {

// Classes 1 Desserts, 2 Main, 3 Soups; sub-classes 1 Quick, 2 Slow.
extern const std::vector<Fixture::ClassEntry> Classes;
extern const std::vector<Fixture::ClassEntry> SubClasses;

// A recipe named name of the class and sub-class, for 4 servings, with no
// ingredients and no instructions.
Fixture::Recipe Plain(const std::string& name, const std::string& classNumber,
                      const std::string& subClassNumber);

// Recipes "Recipe 1" ... "Recipe n", all of class 1, sub-class 1.
std::vector<Fixture::Recipe> Many(int n, const std::string& classNumber = "1",
                                  const std::string& subClassNumber = "1");

// Runs the operation; returns -1 when the keys ran out (a failure is added).
int Run(Scenario& s, void (*operation)());

// The text printed, split at CR LF (the last line has no line end).
std::vector<std::string> PrintedLines(const Scenario& s);

}  // namespace ListFixture
