#include <gtest/gtest.h>

#include <filesystem>

#include "host/scene/AssetPath.h"
#include "host/scene/SceneLoader.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using AssetsTest = test::WorldFixture;

// Every shipped scene and template reads without a fault, so a broken data
// file fails here and not in front of a player.
TEST_F(AssetsTest, EverySceneAndTemplateLoads) {
    const auto scenes = AssetRoot() / "scenes";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        const auto relative = std::filesystem::relative(entry.path(), scenes).replace_extension("");
        const std::string name = relative.generic_string();
        SCOPED_TRACE(name);
        SceneData data;
        if (name.rfind("templates/", 0) == 0) {
            const std::string templateName = name.substr(std::string("templates/").size());
            data = ParseSceneData(R"({"objects": [{"template": ")" + templateName + R"("}]})", name, name, {});
        } else {
            data = LoadSceneData(name, {});
        }
        EXPECT_TRUE(data.ok()) << data.errors.front();
        EXPECT_FALSE(data.roots.empty());
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

}  // namespace
}  // namespace snowroll
