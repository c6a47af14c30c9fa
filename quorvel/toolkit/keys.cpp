#include "toolkit/keys.h"

namespace keyspec {

Key ReadKey() { return Keyboard::Read(); }

void Reset() {}

}  // namespace keyspec
