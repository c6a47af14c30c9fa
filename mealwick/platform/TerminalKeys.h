// How a key read through ncursesw (wget_wch) becomes a PC key.
#pragma once

#include "platform/Host.h"

namespace TerminalKeys {

// What wget_wch gave: status OK with a character, or KEY_CODE_YES with a
// curses key code.
struct Input {
  int status = 0;
  unsigned code = 0;
};

enum class Meaning {
  Key,     // an ordinary key press (key holds it)
  Quit,    // Ctrl-C
  Resize,  // the terminal changed size
};

struct Decoded {
  Meaning meaning = Meaning::Key;
  Host::Key key;
};

// Enter (CR, LF, keypad Enter) is 13 and Backspace (BS, DEL) is 8; typed
// characters become their code page 437 bytes (none: a key without
// character); cursor, editing and function keys get their PC scan codes.
Decoded Decode(Input input);

// The rest of an escape sequence that terminfo does not know (a function
// key of another terminal type: ESC [ 1 5 ~, ESC O P, ESC [ [ A): after the
// ESC, '[' begins a control sequence that ends with a byte from '@' to '~'
// (or, as "[[", one character later), and 'O' takes one more character. Its
// bytes are not typed characters.
enum class Tail { None, CsiStart, Csi, One };
Tail TailAfterEscape(char32_t c);
// True when c belongs to the tail; the tail is None again after its last byte.
bool InTail(Tail& tail, char32_t c);

// The keys of what wget_wch gives, read in batches (all that is ready at
// once). An ESC is held back until the next input shows what it is: the
// start of a sequence that terminfo does not know (ESC [ ..., ESC O x), whose
// bytes all go, or else the ESC key, and the input after it is a key of its
// own (ESC and a letter, ESC ESC, ESC Enter typed ahead or fast; mealwick
// has no Alt keys). An ESC that ends a batch is the ESC key (ncurses has
// waited the escape delay for more). A tail broken off between two batches
// is still dropped.
struct Reader {
  bool escapeHeld = false;
  Tail tail = Tail::None;
};
// What one input means: nothing, one key, or the held ESC and a key.
struct Taken {
  Decoded keys[2];
  int count = 0;
};
Taken Take(Reader& reader, Input input);
// The batch is over: an ESC still held back is the ESC key.
Taken EndBatch(Reader& reader);

// The sequences that terminfo lacks for common terminals, to be taught to
// ncurses with define_key: Home and End in their several forms.
struct Sequence {
  const char* bytes;
  int keyCode;
};
const Sequence* ExtraSequences(int& count);

}  // namespace TerminalKeys
