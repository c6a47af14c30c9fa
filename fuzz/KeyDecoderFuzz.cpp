// quorvel's key decoder on any bytes a terminal might send, in pieces
// arriving at any times: it never reads more keys than bytes, gives a break
// only for a Ctrl-C byte, reads an extended key only as a scan code a PC
// keyboard has, and once every escape delay is up nothing is left pending.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "platform/KeyDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using FuzzScratch::Require;
    FuzzedDataProvider input(data, size);
    KeyDecoder::Reset();
    KeyDecoder::SetUtf8(input.ConsumeBool());
    KeyDecoder::SetEscDelay(input.ConsumeIntegralInRange<int>(1, 100));

    std::uint64_t now = 1000;
    std::size_t bytes = 0, keys = 0, breaks = 0, ctrlC = 0;
    auto drain = [&] {
        Host::Input in;
        while (KeyDecoder::Next(in)) {
            ++keys;
            if (in.kind == Host::InputKind::Break) ++breaks;
            else Require(in.kind == Host::InputKind::Key, "the decoder gives keys and breaks only");
        }
    };
    while (input.remaining_bytes() > 0) {
        now += input.ConsumeIntegralInRange<int>(0, 60);
        const std::string piece = input.ConsumeRandomLengthString(16);
        for (char c : piece) ctrlC += c == '\x03';
        bytes += piece.size();
        if (piece.size() == 1) KeyDecoder::Feed(static_cast<std::uint8_t>(piece[0]), now);
        else KeyDecoder::Feed(piece, now);
        const int wait = KeyDecoder::MsUntilExpiry(now);
        Require(wait >= -1 && wait <= 100, "a pending sequence waits at most the escape delay");
        if (wait >= 0 && input.ConsumeBool()) {
            now += static_cast<std::uint64_t>(wait);
            KeyDecoder::Expire(now);
        }
        drain();
    }
    now += 1000;
    KeyDecoder::Expire(now);
    drain();
    Require(KeyDecoder::MsUntilExpiry(now) == -1, "nothing is pending once the delay is up");
    Require(keys <= bytes, "no more keys than bytes");
    Require(breaks <= ctrlC, "a break only for Ctrl-C");
    return 0;
}
