// A fetched remote configuration, and every key of it read as a boolean.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/Log.h"
#include "host/remote/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs once a process, so only the first input silences the console.
    static const bool quiet = (snowroll::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const snowroll::remote::ConfigResponse response = snowroll::remote::ParseConfiguration(text, error);
    // The parser's error is not looked at: keys listed as not boolean are asked for too, after a
    // failed parse as well.
    for (const std::string& key : response.notBooleans) (void)response.GetBool(key);
    for (const auto& [key, value] : response.booleans) (void)response.GetBool(key);
    return 0;
}
