#include "toolkit/keyspec.h"

namespace keyspec {

Key ReadKey() { return Keyboard::Read(); }

bool FromCommandLine() { return Keyboard::LastKeyPrefilled(); }

void Reset() {}

}  // namespace keyspec
