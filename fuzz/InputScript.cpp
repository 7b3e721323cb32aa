// The headless runner's input script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/platform/headless/InputScript.h"

// The whole input goes to the parser as it came, zero bytes and empty input included, with its
// length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)snowroll::InputScript::Parse(text, error);
    return 0;
}
