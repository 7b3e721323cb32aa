// Scene text as a scene file would hold it, read into a detached tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/core/Log.h"
#include "host/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (snowroll::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    snowroll::SceneData scene = snowroll::ParseSceneData(text, "fuzz.json", "Fuzz", {});
    (void)scene.ok();
    return 0;
}
