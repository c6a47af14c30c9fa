#include "platform/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Keyboard::Extended;
using Keyboard::Ordinary;

// One decoded input as short text: 'a' for a printable key, #30 for another
// ordinary character, x3B for a scan code, "break" for Ctrl-C.
std::string Describe(const Host::Input& input) {
    if (input.kind == Host::InputKind::Break) return "break";
    char text[16];
    if (!input.key.ordinary) std::snprintf(text, sizeof text, "x%02X", input.key.ch);
    else if (input.key.ch >= 0x20 && input.key.ch < 0x7F) std::snprintf(text, sizeof text, "'%c'", input.key.ch);
    else std::snprintf(text, sizeof text, "#%d", input.key.ch);
    return text;
}

std::string Drain() {
    std::string text;
    Host::Input input;
    while (KeyDecoder::Next(input)) {
        if (!text.empty()) text += ' ';
        text += Describe(input);
    }
    return text;
}

// Bytes arriving together, then a long pause.
std::string Decode(std::string_view bytes) {
    KeyDecoder::Feed(bytes, 1000);
    KeyDecoder::Expire(100000);
    return Drain();
}

class KeyDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { KeyDecoder::Reset(); }
};

struct Case {
    const char* bytes;
    const char* keys;
};

TEST_F(KeyDecoderTest, TerminalSequencesGivePcKeys) {
    const Case cases[] = {
        // Ordinary and control characters.
        {"a", "'a'"}, {"Z~", "'Z' '~'"}, {"\r", "#30"}, {"\n", "#10"}, {"\t", "#9"},
        {"\x7f", "#8"}, {"\x08", "#8"}, {"\x03", "break"}, {"\x1a", "#26"},
        // Function keys: xterm, VT220 / rxvt, the Linux console.
        {"\x1bOP", "x3B"}, {"\x1bOQ", "x3C"}, {"\x1bOR", "x3D"}, {"\x1bOS", "x3E"},
        {"\x1b[11~", "x3B"}, {"\x1b[12~", "x3C"}, {"\x1b[13~", "x3D"}, {"\x1b[14~", "x3E"},
        {"\x1b[15~", "x3F"}, {"\x1b[17~", "x40"}, {"\x1b[18~", "x41"}, {"\x1b[19~", "x42"},
        {"\x1b[20~", "x43"}, {"\x1b[21~", "x44"}, {"\x1b[23~", "x85"}, {"\x1b[24~", "x86"},
        {"\x1b[[A", "x3B"}, {"\x1b[[B", "x3C"}, {"\x1b[[C", "x3D"}, {"\x1b[[D", "x3E"}, {"\x1b[[E", "x3F"},
        // Cursor keys in normal and application mode.
        {"\x1b[A", "x48"}, {"\x1b[B", "x50"}, {"\x1b[C", "x4D"}, {"\x1b[D", "x4B"},
        {"\x1bOA", "x48"}, {"\x1bOB", "x50"}, {"\x1bOC", "x4D"}, {"\x1bOD", "x4B"},
        // Home and End in all their forms, the editing keys.
        {"\x1b[H", "x47"}, {"\x1bOH", "x47"}, {"\x1b[1~", "x47"}, {"\x1b[7~", "x47"},
        {"\x1b[F", "x4F"}, {"\x1bOF", "x4F"}, {"\x1b[4~", "x4F"}, {"\x1b[8~", "x4F"},
        {"\x1b[2~", "x52"}, {"\x1b[3~", "x53"}, {"\x1b[5~", "x49"}, {"\x1b[6~", "x51"},
        // xterm modifiers: Shift leaves cursor keys alone, Ctrl and Alt have PC codes.
        {"\x1b[1;2A", "x48"}, {"\x1b[1;5D", "x73"}, {"\x1b[1;5C", "x74"}, {"\x1b[1;3H", "x97"},
        {"\x1b[3;5~", "x93"}, {"\x1b[5;5~", "x84"}, {"\x1b[1;2P", "x54"}, {"\x1b[15;5~", "x62"},
        {"\x1b[21;3~", "x71"}, {"\x1bO5P", "x5E"}, {"\x1bO1;2Q", "x55"}, {"\x1b[Z", "x0F"},
        // rxvt's own modifier forms.
        {"\x1b[2$", "x52"}, {"\x1b[3^", "x93"}, {"\x1b[a", "x48"}, {"\x1bOd", "x73"},
        // The keypad in application mode.
        {"\x1bOp", "'0'"}, {"\x1bOy", "'9'"}, {"\x1bOM", "#30"}, {"\x1bOk", "'+'"},
        // Alt+digit are the function keys.
        {"\x1b" "1", "x3B"}, {"\x1b" "5", "x3F"}, {"\x1b" "9", "x43"}, {"\x1b" "0", "x44"},
        // Any other ESC that begins no sequence is ESC, and what follows it
        // are keys of their own (typed ahead, or typed fast).
        {"\x1b", "#27"}, {"\x1bN", "#27 'N'"}, {"\x1bx", "#27 'x'"}, {"\x1b-", "#27 '-'"},
        {"\x1b\x1b", "#27 #27"}, {"\x1b\r", "#27 #30"}, {"\x1b\x1b[A", "#27 x48"},
        {"\x1b\xc3\xa9", "#27 #130"}, {"\x1b\x03", "#27 break"}, {"\x1bNy", "#27 'N' 'y'"},
        // Unfinished sequences.
        {"\x1b[", "#27 '['"}, {"\x1bO", "#27 'O'"}, {"\x1b[\x03", "#27 '[' break"},
        // Reports, focus and paste markers are no keys.
        {"\x1b[?1;2c", ""}, {"\x1b[I", ""}, {"\x1b[200~ab\x1b[201~", "'a' 'b'"}, {"\x1b[<0;3;4M", ""},
        // Keys run together.
        {"\x1b[Ax\x1bOPy", "x48 'x' x3B 'y'"},
        // UTF-8 characters become code page 437 bytes; those it lacks are left out.
        {"\xc3\xa9", "#130"}, {"\xc2\xa3", "#156"}, {"\xe2\x94\x80", "#196"}, {"\xe2\x82\xac", ""},
        {"\xe2\x86\x91", ""}, {"\xc3(", "'('"}, {"\xf0\x9f\x98\x80z", "'z'"},
    };
    for (const Case& c : cases) {
        KeyDecoder::Reset();
        const std::string bytes = c.bytes;
        EXPECT_EQ(Decode(bytes), c.keys) << "bytes: " << ::testing::PrintToString(bytes);
    }
}

TEST_F(KeyDecoderTest, NulIsCtrlSpace) {
    EXPECT_EQ(Decode(std::string(1, '\0')), "x03");
}

TEST_F(KeyDecoderTest, LoneEscIsDueAfterTheDelay) {
    KeyDecoder::SetEscDelay(25);
    EXPECT_EQ(KeyDecoder::MsUntilExpiry(100), -1);
    KeyDecoder::Feed(0x1b, 100);
    EXPECT_EQ(KeyDecoder::MsUntilExpiry(110), 15);
    KeyDecoder::Expire(124);
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(KeyDecoder::MsUntilExpiry(124), 1);
    KeyDecoder::Expire(125);
    EXPECT_EQ(Drain(), "#27");
    EXPECT_EQ(KeyDecoder::MsUntilExpiry(125), -1);
}

TEST_F(KeyDecoderTest, DigitJustBeforeTheDelayIsAltDigit) {
    KeyDecoder::SetEscDelay(25);
    KeyDecoder::Feed(0x1b, 100);
    KeyDecoder::Feed('1', 124);
    EXPECT_EQ(Drain(), "x3B");

    KeyDecoder::Feed(0x1b, 200);
    KeyDecoder::Feed('1', 225);  // at the delay: ESC, then the digit
    EXPECT_EQ(Drain(), "#27 '1'");
}

TEST_F(KeyDecoderTest, SequenceSplitAcrossReadsWithinTheDelay) {
    KeyDecoder::SetEscDelay(25);
    KeyDecoder::Feed(0x1b, 100);
    KeyDecoder::Feed('[', 120);
    KeyDecoder::Feed("15", 140);  // the delay counts from the last byte
    KeyDecoder::Feed('~', 160);
    EXPECT_EQ(Drain(), "x3F");
}

TEST_F(KeyDecoderTest, EscAndTheKeyAfterItInTwoReads) {
    KeyDecoder::SetEscDelay(25);
    const struct {
        const char* first;
        const char* second;
        const char* keys;
    } cases[] = {
        {"\x1b", "N", "#27 'N'"},        // within the delay: still two keys
        {"\x1b", "\r", "#27 #30"},
        {"\x1b", "\x1b", "#27 #27"},
        {"\x1b", "[A", "x48"},           // a sequence split across two reads
        {"\x1b[1", "5~", "x3F"},
        {"\x1b", "2", "x3C"},            // Alt+2 is F2
    };
    for (const auto& c : cases) {
        KeyDecoder::Reset();
        KeyDecoder::SetEscDelay(25);
        KeyDecoder::Feed(c.first, 100);
        KeyDecoder::Feed(c.second, 110);
        KeyDecoder::Expire(1000);
        EXPECT_EQ(Drain(), c.keys) << "reads: " << ::testing::PrintToString(std::string(c.first))
                                   << " " << ::testing::PrintToString(std::string(c.second));
    }
}

TEST_F(KeyDecoderTest, TerminalsOwnSequenceThatBreaksOffIsEscAndItsKeys) {
    KeyDecoder::AddSequence("\x1b" "Ez", Extended(Keyboard::Scan::F5));
    EXPECT_EQ(Decode("\x1b" "Ez"), "x3F");
    EXPECT_EQ(Decode("\x1b" "Eq"), "#27 'E' 'q'");
    EXPECT_EQ(Decode("\x1b" "E"), "#27 'E'");
}

TEST_F(KeyDecoderTest, EscDelayIsKeptInRange) {
    KeyDecoder::SetEscDelay(0);
    EXPECT_EQ(KeyDecoder::EscDelay(), 1);
    KeyDecoder::SetEscDelay(50000);
    EXPECT_EQ(KeyDecoder::EscDelay(), 10000);
    KeyDecoder::SetEscDelay(0);
    KeyDecoder::Feed("\x1b[A", 5);  // bytes read together still belong together
    EXPECT_EQ(Drain(), "x48");
}

TEST_F(KeyDecoderTest, TerminalsOwnSequencesTakePrecedence) {
    KeyDecoder::AddSequence("\x1b[224z", Extended(Keyboard::Scan::F1));  // a Sun keyboard's F1
    KeyDecoder::AddSequence("\x1b" "A", Extended(Keyboard::Scan::Up));     // VT52 cursor up
    KeyDecoder::AddSequence("\x1b[1~", Extended(Keyboard::Scan::Home));
    KeyDecoder::AddSequence("q", Extended(Keyboard::Scan::F2));             // not a sequence: ignored
    EXPECT_EQ(Decode("\x1b[224z"), "x3B");
    EXPECT_EQ(Decode("\x1b" "A"), "x48");
    EXPECT_EQ(Decode("\x1b" "a"), "#27 'a'");
    EXPECT_EQ(Decode("\x1b[1~q"), "x47 'q'");
    KeyDecoder::AddSequence("\x1b[1~", Extended(Keyboard::Scan::Ins));
    EXPECT_EQ(Decode("\x1b[1~"), "x52");
}

TEST_F(KeyDecoderTest, Latin1WithoutUtf8) {
    KeyDecoder::SetUtf8(false);
    EXPECT_EQ(Decode("\xe9\xa3x"), "#130 #156 'x'");
}

TEST_F(KeyDecoderTest, OverlongSequenceIsDroppedAndInputGoesOn) {
    EXPECT_EQ(Decode("\x1b[" + std::string(40, '1') + "~ab"), "'a' 'b'");
}

TEST_F(KeyDecoderTest, BreakAmongKeysKeepsItsPlace) {
    EXPECT_EQ(Decode("a\x03" "b"), "'a' break 'b'");
    Host::Input input;
    KeyDecoder::Feed("\x03", 0);
    ASSERT_TRUE(KeyDecoder::Next(input));
    EXPECT_EQ(input.kind, Host::InputKind::Break);
    KeyDecoder::Feed("\r", 0);
    ASSERT_TRUE(KeyDecoder::Next(input));
    EXPECT_EQ(input.kind, Host::InputKind::Key);
    EXPECT_EQ(input.key, Ordinary(Keyboard::kEnter));
}

}  // namespace
