#include "toolkit/keyspec.h"

namespace keyspec {

Key ReadKey() { return Keyboard::Read(); }

bool FromCommandLine() { return Keyboard::LastKeyPrefilled(); }

}  // namespace keyspec
