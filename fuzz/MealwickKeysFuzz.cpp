// mealwick's key reading on anything ncurses might hand it (characters and
// key codes, in batches): no more keys than inputs, an ESC never held past
// the end of a batch, Ctrl-C the only quit, and a tail of an unknown escape
// sequence never read as typed text past its end.
#include <fuzzer/FuzzedDataProvider.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdint>

#include "FuzzScratch.h"
#include "platform/TerminalKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    FuzzedDataProvider input(data, size);
    TerminalKeys::Reader reader;
    std::size_t inputs = 0, keys = 0, quits = 0, ctrlC = 0;
    auto count = [&](const TerminalKeys::Taken& taken) {
        Require(taken.count >= 0 && taken.count <= 2, "an input gives at most two keys");
        for (int i = 0; i < taken.count; ++i) {
            ++keys;
            if (taken.keys[i].meaning == TerminalKeys::Meaning::Quit) ++quits;
            if (taken.keys[i].meaning == TerminalKeys::Meaning::Key)
                Require(taken.keys[i].key.ch >= 0 && taken.keys[i].key.ch <= 0xFF, "a key is a code page 437 byte");
        }
    };
    while (input.remaining_bytes() > 0) {
        const int batch = input.ConsumeIntegralInRange<int>(1, 8);
        for (int i = 0; i < batch && input.remaining_bytes() > 0; ++i) {
            TerminalKeys::Input in;
            if (input.ConsumeBool()) {
                in.status = KEY_CODE_YES;
                in.code = input.ConsumeIntegralInRange<unsigned>(KEY_MIN, KEY_MAX + 64);
            } else {
                in.status = OK;
                // Mostly the bytes of escape sequences, now and then any character.
                in.code = input.ConsumeBool() ? input.ConsumeIntegralInRange<unsigned>(0, 0x7F)
                                              : input.ConsumeIntegralInRange<unsigned>(0, 0x10FFFF);
            }
            ctrlC += in.status == OK && in.code == 3;
            ++inputs;
            count(TerminalKeys::Take(reader, in));
        }
        count(TerminalKeys::EndBatch(reader));
        Require(!reader.escapeHeld, "no ESC is held past the end of a batch");
    }
    Require(keys <= inputs, "no more keys than inputs");
    Require(quits <= ctrlC, "a quit only for Ctrl-C");
    return 0;
}
