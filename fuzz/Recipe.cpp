// A level recipe: read and checked, and when it passes, written as a scene
// that the scene loader must read without a fault: a recipe the check lets
// through always builds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/core/Log.h"
#include "host/scene/SceneLoader.h"
#include "levelkit/LevelScene.h"
#include "levelkit/Recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (snowroll::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = snowroll::levelkit::ParseRecipe(text, "Level7");
    if (parsed.recipe) {
        const std::string scene = snowroll::levelkit::LevelSceneText(*parsed.recipe);
        const snowroll::SceneData loaded = snowroll::ParseSceneData(scene, "Level7.json", "Level7", {});
        for (const std::string& error : loaded.errors) std::fprintf(stderr, "%s\n", error.c_str());
        if (!loaded.ok()) std::abort();
    }
    return 0;
}
