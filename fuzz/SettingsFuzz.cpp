// The QUORVEL.INI reader on any bytes: the input is the settings file in the
// start directory, held in memory. Whatever it holds, the live settings that result are
// colours the screen can show, a display mode in effect, and a data path
// that ends within its 66 characters.
#include <unistd.h>

#include <cstdint>

#include "FuzzScratch.h"
#include "QuorvelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    FuzzScratch::Enter();
    QuorvelFuzz::ResetModules();
    QuorvelFuzz::Mount("QUORVEL.INI", data, size);

    set::LoadSettings();
    const set::SettingsRecord& live = set::Live();
    for (std::size_t i = 0; i < set::kColourNumbers; ++i)
        Require(live.colours[i] < (i % 2 == 0 ? 16 : 8), "a live colour is one the screen has");
    Require(dosio::Text(live.dataPath).view().size() <= set::kDataPathLength, "the data path ends in its field");
    Require(Wstring::GetDisplayMode() == Wstring::DisplayMode::Colour ||
                Wstring::GetDisplayMode() == Wstring::DisplayMode::Monochrome,
            "the display mode is set");
    set::RestoreStartDirectory();
    return 0;
}
