// A watch expression of the headless runner, parsed and read on the objects
// of an open match, whose components hold every kind of field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/platform/headless/Watch.h"
#include "host/scene/SceneManager.h"

namespace {

snowroll::World& OpenMatch() {
    snowroll::Log::SetConsoleEnabled(false);
    // Kept to the end of the process: every input reads from it.
    static auto* world = new snowroll::World;
    snowroll::SceneManager::LoadScene("GamePlay");
    for (int frame = 0; frame < 3; ++frame) world->Tick(1.0f / 60);
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static snowroll::World& world = OpenMatch();
    (void)world;
    const std::string expression(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto watch = snowroll::Watch::Parse(expression, error)) (void)watch->Read(error);
    return 0;
}
