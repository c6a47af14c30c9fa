// The JSON import reader on any bytes (see ImportFuzz.h).
#include "ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ImportFuzz::Check(data, size, Import::Format::Json);
}
