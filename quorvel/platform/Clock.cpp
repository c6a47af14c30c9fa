#include "platform/Clock.h"

#include "platform/Host.h"

namespace Clock {

std::uint64_t Milliseconds() { return Host::Now(); }

void Delay(std::uint32_t ms) {
    if (ms > 0) Host::Sleep(ms);
}

}  // namespace Clock
