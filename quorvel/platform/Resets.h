// The clean start of every module: each module with state registers the
// procedure that puts its state back as it is when the program starts, at
// the end of its own source file, so that no list of them has to be kept by
// hand. Tests run them all before each case.
//
//     namespace {
//     const bool kReset = Resets::Register("Edit", Resets::Level::Toolkit, Edit::Reset);
//     }
#pragma once

namespace Resets {

// The layer a module belongs to. Resets run from the top layer down, so that a
// module's reset may still use the modules below it (a printout's reset ends
// the printer's job); within a layer they run in the order of their names.
enum class Level { Platform, Toolkit, Setup, Store, Ordering, Output, App };

using Procedure = void (*)();

// Adds a module's reset; returns true, so that it can start a constant at
// namespace scope. Called during static initialisation.
bool Register(const char* module, Level level, Procedure reset);

// Runs every registered reset.
void RunAll();

}  // namespace Resets
