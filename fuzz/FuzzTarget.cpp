// A libFuzzer entry point: each input is formatted as the kind GYR_FUZZ_INPUT names (fuzz/CMakeLists.txt builds
// one target per kind).
#include "FuzzFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GyrFuzz::formatInput(GyrFuzz::InputKind::GYR_FUZZ_INPUT, data, size);
    return 0;
}
