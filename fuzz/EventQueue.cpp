// The analytics queue file a forwarder finds when it starts, as a crash or a
// full disk may have left it. The collector is a closed loopback port, so the
// events stay queued and the file is rewritten from what was kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/analytics/EventForwarder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("snowroll-fuzz-queue-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "events.jsonl";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        snowroll::EventForwarder::Settings settings;
        settings.collector = "http://127.0.0.1:9/events";
        settings.queueFile = file;
        settings.capacity = 8;
        settings.batchSize = 4;
        snowroll::EventForwarder forwarder(settings);
        forwarder.Enqueue(R"({"name":"fuzz"})");
        (void)forwarder.Pending();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
