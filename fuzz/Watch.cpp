// A watch expression of the headless runner, parsed and read with no scene open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/platform/headless/Watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (snowroll::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string expression(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto watch = snowroll::Watch::Parse(expression, error);
    if (watch) {
        snowroll::World world;
        (void)watch->Read(error);
    }
    return 0;
}
