// Turns the bytes a terminal sends into PC keys: function, cursor and editing
// keys as scan codes, ENTER as character 30, Backspace (8 or 127) as 8, Ctrl-C
// as a break, UTF-8 (or Latin-1) characters as code page 437 bytes.
//
// Escape sequences are read by their structure (CSI and SS3 with xterm
// modifiers, the Linux console's ESC [ [ A-E, rxvt's ESC [ 2 $ ...), so that
// the common terminals work whatever TERM says; the terminal's own sequences
// from terminfo can be added and take precedence. An ESC with nothing behind
// it within the escape delay is the ESC key; ESC followed at once by a digit
// is Alt+digit, which gives F1 ... F10 (Alt+1 ... Alt+0) for terminals that
// keep the function keys for themselves. Any other ESC that begins no
// sequence is the ESC key, and the bytes after it are keys of their own:
// ESC and a letter typed ahead (or fast) are both kept.
//
// The decoder is pure: bytes and the time they arrived go in, inputs come
// out; the host does the reading and the waiting.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Host.h"
#include "platform/Keyboard.h"

namespace KeyDecoder {

constexpr int kDefaultEscDelayMs = 25;

// Clean state: nothing pending, no added sequences, UTF-8, the default delay.
void Reset();

// UTF-8 input (true) or single bytes taken as Latin-1 (false).
void SetUtf8(bool utf8);

// How long an ESC may wait for the rest of a sequence; 1 to 10000 ms.
void SetEscDelay(int ms);
int EscDelay();

// A terminal's own sequence for a key. Ignored unless it starts with ESC.
void AddSequence(std::string_view bytes, Keyboard::Key key);

// One byte, or several read together, arriving at nowMs. A pending sequence
// whose delay is up is resolved first.
void Feed(std::uint8_t byte, std::uint64_t nowMs);
void Feed(std::string_view bytes, std::uint64_t nowMs);

// Milliseconds until a pending sequence must be resolved with Expire; -1
// when nothing is pending.
int MsUntilExpiry(std::uint64_t nowMs);

// Resolves what is pending once its delay is up: a lone ESC becomes the ESC
// key, an unfinished sequence ESC and the characters behind it.
void Expire(std::uint64_t nowMs);

// The next decoded input (a key or a break); false when there is none.
bool Next(Host::Input& input);

}  // namespace KeyDecoder
