// The clean state of quorvel's modules before each input, as at program
// start with the memory host: no terminal, sound style Silent.
#pragma once

#include "platform/MemoryHost.h"
#include "setup/set.h"
#include "store/Customisation.h"
#include "store/DataFile.h"
#include "platform/dosio.h"
#include "store/file.h"
#include "toolkit/Place.h"
#include "toolkit/Sounds.h"
#include "toolkit/Wstring.h"
#include "toolkit/misc.h"

namespace QuorvelFuzz {

inline void ResetModules() {
    MemoryHost::Reset();
    Place::Reset();
    Wstring::Reset();
    misc::Reset();
    Sounds::Reset();
    dosio::Reset();
    set::Reset();
    file::ResetTable();
    file::ResetCustomisation();
    file::ResetDataFile();
    Place::Init();
}

}  // namespace QuorvelFuzz
