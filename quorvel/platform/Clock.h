// Time for delays: a monotonic clock in milliseconds.
#pragma once

#include <cstdint>

namespace Clock {

std::uint64_t Milliseconds();

// Waits until ms milliseconds have passed.
void Delay(std::uint32_t ms);

}  // namespace Clock
