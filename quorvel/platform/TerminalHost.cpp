// Placeholder until the ncurses host lands.
#include "platform/Host.h"

#include <chrono>
#include <thread>

namespace Host {
bool Start() { return false; }
void Stop() {}
bool HasColour() { return true; }
Input Wait(int) { return Input{}; }
std::uint64_t Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
void Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void ToneOn(unsigned) {}
void ToneOff() {}
}  // namespace Host
