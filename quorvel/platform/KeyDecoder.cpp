#include "platform/KeyDecoder.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cp437.h"

namespace KeyDecoder {
namespace {

using Keyboard::Extended;
using Keyboard::Key;
using Keyboard::Ordinary;
namespace Scan = Keyboard::Scan;

constexpr std::uint8_t kEsc = 27;
constexpr std::size_t kLongestSequence = 32;

struct State {
    bool utf8 = true;
    int escDelayMs = kDefaultEscDelayMs;
    std::vector<std::pair<std::string, Key>> added;
    std::string sequence;  // an escape sequence under way, starting with ESC
    std::uint32_t codePoint = 0;
    int continuation = 0;  // UTF-8 continuation bytes still to come
    bool discarding = false;  // the rest of an overlong sequence goes
    std::uint64_t lastByteMs = 0;
    std::deque<Host::Input> out;
};

State state;

// Keys that take xterm modifiers, with their PC scan codes plain, with Ctrl
// and with Alt (Shift leaves cursor and editing keys as they are).
enum class Named { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
                   Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };

struct Codes {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr Codes kCodes[] = {
    {Scan::F1, 0x54, 0x5E, 0x68},  {Scan::F2, 0x55, 0x5F, 0x69},
    {Scan::F3, 0x56, 0x60, 0x6A},  {Scan::F4, 0x57, 0x61, 0x6B},
    {Scan::F5, 0x58, 0x62, 0x6C},  {Scan::F6, 0x59, 0x63, 0x6D},
    {Scan::F7, 0x5A, 0x64, 0x6E},  {Scan::F8, 0x5B, 0x65, 0x6F},
    {Scan::F9, 0x5C, 0x66, 0x70},  {Scan::F10, 0x5D, 0x67, 0x71},
    {0x85, 0x87, 0x89, 0x8B},      {0x86, 0x88, 0x8A, 0x8C},
    {Scan::Home, Scan::Home, 0x77, 0x97}, {Scan::Up, Scan::Up, 0x8D, 0x98},
    {Scan::PgUp, Scan::PgUp, 0x84, 0x99}, {Scan::Left, Scan::Left, 0x73, 0x9B},
    {Scan::Right, Scan::Right, 0x74, 0x9D}, {Scan::End, Scan::End, 0x75, 0x9F},
    {Scan::Down, Scan::Down, 0x91, 0xA0}, {Scan::PgDn, Scan::PgDn, 0x76, 0xA1},
    {Scan::Ins, Scan::Ins, 0x92, 0xA2},   {Scan::Del, Scan::Del, 0x93, 0xA3},
};

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Key WithModifier(Named named, int modifier) {
    const Codes& codes = kCodes[static_cast<int>(named)];
    const int bits = modifier > 1 ? modifier - 1 : 0;
    if (bits & 4) return Extended(codes.ctrl);
    if (bits & (2 | 8)) return Extended(codes.alt);
    if (bits & 1) return Extended(codes.shift);
    return Extended(codes.plain);
}

void Emit(Key key) { state.out.push_back(Host::Input{Host::InputKind::Key, key}); }

void EmitCodePoint(char32_t codePoint) {
    const int byte = Cp437::FromUnicode(codePoint);
    // Glyphs of the control range (a typed arrow or smiley) would read as
    // control keys; they are left out like characters the PC lacks.
    if (byte >= 0x20) Emit(Ordinary(static_cast<std::uint8_t>(byte)));
}

void Plain(std::uint8_t byte) {
    if (state.continuation > 0) {
        if ((byte & 0xC0) == 0x80) {
            state.codePoint = (state.codePoint << 6) | (byte & 0x3F);
            if (--state.continuation == 0) EmitCodePoint(state.codePoint);
            return;
        }
        state.continuation = 0;  // a broken character is dropped
    }
    switch (byte) {
        case kEsc: state.sequence.assign(1, static_cast<char>(kEsc)); return;
        case 3: state.out.push_back(Host::Input{Host::InputKind::Break, {}}); return;
        case '\r': Emit(Ordinary(Keyboard::kEnter)); return;
        case 8:
        case 127: Emit(Ordinary(Keyboard::kBackspace)); return;
        case 0: Emit(Extended(0x03)); return;  // Ctrl-@ / Ctrl-Space
        default: break;
    }
    if (byte < 0x80) {
        Emit(Ordinary(byte));
    } else if (!state.utf8) {
        EmitCodePoint(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        state.codePoint = byte & 0x1F;
        state.continuation = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        state.codePoint = byte & 0x0F;
        state.continuation = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        state.codePoint = byte & 0x07;
        state.continuation = 3;
    }
}

// Gives up on the sequence under way: ESC, then the rest as typed.
void Abandon() {
    const std::string rest = state.sequence.substr(1);
    state.sequence.clear();
    Emit(Ordinary(kEsc));
    for (char c : rest) Plain(static_cast<std::uint8_t>(c));
}

bool FindAdded(const std::string& bytes, Key& key, bool& longer) {
    bool found = false;
    longer = false;
    for (const auto& [sequence, k] : state.added) {
        if (sequence == bytes) {
            key = k;
            found = true;
        } else if (sequence.size() > bytes.size() && sequence.compare(0, bytes.size(), bytes) == 0) {
            longer = true;
        }
    }
    return found;
}

struct Params {
    int first = 1;
    int modifier = 1;
    bool isPrivate = false;
};

Params ParseParams(std::string_view text) {
    Params params;
    if (!text.empty() && text[0] >= 0x3C && text[0] <= 0x3F) {
        params.isPrivate = true;
        return params;
    }
    int index = 0;
    int value = 0;
    bool any = false;
    auto store = [&] {
        if (any) {
            if (index == 0) params.first = value;
            if (index == 1) params.modifier = value;
        }
        value = 0;
        any = false;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (value < 10000) value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            store();
            ++index;
        } else if (c == ':') {
            store();
            index += 100;  // sub-parameters are not used
        }
    }
    store();
    return params;
}

bool TildeKey(int code, Named& named) {
    switch (code) {
        case 1: case 7: named = Named::Home; return true;
        case 2: named = Named::Ins; return true;
        case 3: named = Named::Del; return true;
        case 4: case 8: named = Named::End; return true;
        case 5: named = Named::PgUp; return true;
        case 6: named = Named::PgDn; return true;
        case 11: case 12: case 13: case 14: case 15:
            named = static_cast<Named>(static_cast<int>(Named::F1) + code - 11);
            return true;
        case 17: case 18: case 19: case 20: case 21:
            named = static_cast<Named>(static_cast<int>(Named::F6) + code - 17);
            return true;
        case 23: named = Named::F11; return true;
        case 24: named = Named::F12; return true;
        default: return false;
    }
}

bool LetterKey(char final, Named& named) {
    switch (final) {
        case 'A': named = Named::Up; return true;
        case 'B': named = Named::Down; return true;
        case 'C': named = Named::Right; return true;
        case 'D': named = Named::Left; return true;
        case 'H': named = Named::Home; return true;
        case 'F': named = Named::End; return true;
        case 'P': named = Named::F1; return true;
        case 'Q': named = Named::F2; return true;
        case 'R': named = Named::F3; return true;
        case 'S': named = Named::F4; return true;
        default: return false;
    }
}

// ESC O x: cursor and function keys in application mode, and the keypad.
void CompleteSs3(std::string_view params, char final) {
    Named named;
    // Old xterms put the modifier alone (ESC O 5 P), others as ESC O 1 ; 5 P.
    const Params parsed = ParseParams(params);
    const int modifier = params.find(';') == std::string_view::npos ? parsed.first : parsed.modifier;
    if (LetterKey(final, named)) {
        Emit(WithModifier(named, params.empty() ? 1 : modifier));
    } else if (final >= 'p' && final <= 'y') {
        Emit(Ordinary(static_cast<std::uint8_t>('0' + final - 'p')));
    } else if (final == 'M') {
        Emit(Ordinary(Keyboard::kEnter));
    } else if (final >= 'j' && final <= 'o') {
        Emit(Ordinary(static_cast<std::uint8_t>("*+,-./"[final - 'j'])));
    } else if (final == 'X') {
        Emit(Ordinary('='));
    } else if (final >= 'a' && final <= 'd') {
        // rxvt: Ctrl with the cursor keys.
        constexpr Named arrows[] = {Named::Up, Named::Down, Named::Right, Named::Left};
        Emit(WithModifier(arrows[final - 'a'], 5));
    }
}

// ESC [ params final: everything else; what is not a key is dropped.
void CompleteCsi(std::string_view body, char final) {
    if (body == "[") {  // the Linux console's F1-F5: ESC [ [ A ... E
        if (final >= 'A' && final <= 'E')
            Emit(WithModifier(static_cast<Named>(static_cast<int>(Named::F1) + final - 'A'), 1));
        return;
    }
    const Params params = ParseParams(body);
    if (params.isPrivate) return;  // reports and mouse events
    Named named;
    switch (final) {
        case '~':
            if (TildeKey(params.first, named)) Emit(WithModifier(named, params.modifier));
            return;
        case '$':  // rxvt: Shift, Ctrl, Ctrl+Shift with the editing keys
        case '^':
        case '@':
            if (TildeKey(params.first, named))
                Emit(WithModifier(named, final == '$' ? 2 : final == '^' ? 5 : 6));
            return;
        case 'Z':
            Emit(Extended(0x0F));  // Shift-Tab
            return;
        case 'a': case 'b': case 'c': case 'd': {  // rxvt: Shift with the cursor keys
            constexpr Named arrows[] = {Named::Up, Named::Down, Named::Right, Named::Left};
            Emit(WithModifier(arrows[final - 'a'], 2));
            return;
        }
        default:
            if (LetterKey(final, named)) Emit(WithModifier(named, params.modifier));
            return;
    }
}

void Complete() {
    const std::string sequence = state.sequence;
    state.sequence.clear();
    Key key;
    bool longer;
    if (FindAdded(sequence, key, longer)) {
        Emit(key);
        return;
    }
    if (sequence.size() < 3) return;
    const char final = sequence.back();
    const std::string_view body = std::string_view(sequence).substr(2, sequence.size() - 3);
    if (sequence[1] == 'O') CompleteSs3(body, final);
    else CompleteCsi(body, final);
}

bool DigitsOnly(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

bool Structured(const std::string& sequence) { return sequence.size() >= 2 && (sequence[1] == '[' || sequence[1] == 'O'); }

void InSequence(std::uint8_t byte) {
    // A sequence of the terminal's own that ends here wins; one that goes on
    // from here is waited for.
    {
        std::string candidate = state.sequence;
        candidate.push_back(static_cast<char>(byte));
        Key key;
        bool longer;
        const bool found = FindAdded(candidate, key, longer);
        if (found && !longer) {
            state.sequence.clear();
            Emit(key);
            return;
        }
        if (longer && !Structured(candidate)) {
            state.sequence = std::move(candidate);
            return;
        }
    }
    const std::size_t length = state.sequence.size();
    if (length == 1) {
        if (byte == '[' || byte == 'O') {
            state.sequence.push_back(static_cast<char>(byte));
        } else if (byte == kEsc) {
            Emit(Ordinary(kEsc));  // the first ESC stands alone; the second may start a sequence
        } else if (byte >= '0' && byte <= '9') {
            state.sequence.clear();
            Emit(Extended(byte == '0' ? Scan::F10 : static_cast<std::uint8_t>(Scan::F1 + byte - '1')));
        } else {
            // Typed ahead, or fast: ESC is a key, and so is what follows it.
            state.sequence.clear();
            Emit(Ordinary(kEsc));
            Plain(byte);
        }
        return;
    }
    if (!Structured(state.sequence)) {
        // A sequence of the terminal's own that did not go on as it does.
        Abandon();
        Plain(byte);
        return;
    }
    const bool csi = state.sequence[1] == '[';
    if (csi && length == 2 && byte == '[') {
        state.sequence.push_back('[');
        return;
    }
    const bool linuxFunction = csi && length == 3 && state.sequence[2] == '[';
    const bool parameter = byte >= 0x20 && byte <= 0x3F;
    const bool final = byte >= 0x40 && byte <= 0x7E;
    if (linuxFunction ? final : (parameter || final)) {
        state.sequence.push_back(static_cast<char>(byte));
        const bool rxvtShift = csi && byte == '$' && DigitsOnly(state.sequence.substr(2, length - 2));
        if (final || rxvtShift) Complete();
        else if (state.sequence.size() > kLongestSequence) {
            state.sequence.clear();  // garbage: skipped up to its final byte
            state.discarding = true;
        }
        return;
    }
    // Anything else breaks the sequence off.
    Abandon();
    Plain(byte);
}

bool Pending() { return !state.sequence.empty() || state.continuation > 0 || state.discarding; }

}  // namespace

void Reset() { state = State{}; }

void SetUtf8(bool utf8) { state.utf8 = utf8; }

void SetEscDelay(int ms) { state.escDelayMs = ms < 1 ? 1 : ms > 10000 ? 10000 : ms; }

int EscDelay() { return state.escDelayMs; }

void AddSequence(std::string_view bytes, Keyboard::Key key) {
    if (bytes.size() < 2 || bytes.size() > kLongestSequence || bytes[0] != kEsc) return;
    for (auto& entry : state.added) {
        if (entry.first == bytes) {
            entry.second = key;
            return;
        }
    }
    state.added.emplace_back(std::string(bytes), key);
}

void Feed(std::uint8_t byte, std::uint64_t nowMs) {
    Expire(nowMs);
    state.lastByteMs = nowMs;
    if (state.discarding) {
        if (byte >= 0x20 && byte <= 0x3F) return;
        state.discarding = false;
        if (byte >= 0x40 && byte <= 0x7E) return;
    }
    if (!state.sequence.empty()) InSequence(byte);
    else Plain(byte);
}

void Feed(std::string_view bytes, std::uint64_t nowMs) {
    for (char c : bytes) Feed(static_cast<std::uint8_t>(c), nowMs);
}

int MsUntilExpiry(std::uint64_t nowMs) {
    if (!Pending()) return -1;
    const std::uint64_t due = state.lastByteMs + static_cast<std::uint64_t>(state.escDelayMs);
    return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void Expire(std::uint64_t nowMs) {
    if (!Pending() || MsUntilExpiry(nowMs) > 0) return;
    state.continuation = 0;
    state.discarding = false;
    if (!state.sequence.empty()) Abandon();
}

bool Next(Host::Input& input) {
    if (state.out.empty()) return false;
    input = state.out.front();
    state.out.pop_front();
    return true;
}

}  // namespace KeyDecoder

// Tests start each case from the program's first state.
#include "platform/Resets.h"
namespace {
const bool kReset = Resets::Register("KeyDecoder", Resets::Level::Platform, KeyDecoder::Reset);
}  // namespace
