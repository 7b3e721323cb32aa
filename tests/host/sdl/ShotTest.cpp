#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/anim/Outfit.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/sdl/WindowApp.h"
#include "host/render/Camera.h"
#include "host/render/RenderSettings.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"

namespace snowroll {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb At(const uint8_t* rgba, int width, int x, int y) {
    const uint8_t* p = rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// The player's red outfit under any light: strong red, little green, some blue
// (lava's reds carry no blue, the snow and sky are pale).
bool LooksLikePlayerRed(Rgb c) { return c.r > 0.35f && c.r > 2.2f * c.g && c.b > 0.8f * c.g && c.r > 1.6f * c.b; }

// CI installs the software GL, so there a missing GL is a broken machine, not a skip.
bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// A machine without any GL ES 3 driver skips the picture tests, saying so; under
// CI it fails them. A renderer that would not start where GL exists is no skip:
// it comes back as RendererFailed and fails the test's status check.
#define SKIP_WITHOUT_GL(noGl)                                                                           \
    do {                                                                                                \
        if (!(noGl)) break;                                                                             \
        if (UnderCi()) FAIL() << "CI has no OpenGL ES 3 (SDL offscreen over EGL): the setup is broken"; \
        GTEST_SKIP() << "this machine has no OpenGL ES 3 (SDL offscreen over EGL), so no picture";      \
    } while (false)

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        out = (std::filesystem::temp_directory_path() / ("snowroll-shot-" + std::to_string(::getpid()) + ".png"))
                  .string();
    }
    void TearDown() override { std::filesystem::remove(out); }

    ShotOptions Options() const {
        ShotOptions options;
        options.scene = "RenderSandbox";
        options.atSeconds = 1.5;
        options.width = 270;
        options.height = 480;
        options.seed = 7;
        options.out = out;
        return options;
    }

    void CheckPicture(const ShotOptions& options);

    std::string out;
};

// GamePlay and the render sandbox as their scene files hold them.
TEST_F(ShotTest, PicturesAreVariedAndShowThePlayerNearTheMiddle) {
    for (const char* scene : {"GamePlay", "RenderSandbox"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(SceneManager::SceneExists(scene)) << "the scene file is missing";
        ShotOptions options = Options();
        options.scene = scene;
        CheckPicture(options);
    }
}

void ShotTest::CheckPicture(const ShotOptions& options) {
    const int status = RenderShot(options);
    SKIP_WITHOUT_GL(status == 2);
    ASSERT_EQ(status, 0);

    int width = 0, height = 0, channels = 0;
    uint8_t* rgba = stbi_load(out.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);

    std::set<uint32_t> colours;
    int dark = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3) {
            const Rgb c = At(rgba, width, x, y);
            colours.insert(static_cast<uint32_t>(c.r * 31) << 10 | static_cast<uint32_t>(c.g * 31) << 5 |
                           static_cast<uint32_t>(c.b * 31));
            if (c.r + c.g + c.b < 0.05f) ++dark;
        }
    EXPECT_GT(colours.size(), 40u) << "the picture is (nearly) uniform";
    EXPECT_LT(dark, width * height / 9 / 4) << "a quarter of the picture is black";

    int red = 0;
    for (int y = height * 3 / 10; y < height * 8 / 10; ++y)
        for (int x = width / 3; x < width * 2 / 3; ++x) red += LooksLikePlayerRed(At(rgba, width, x, y));
    EXPECT_GT(red, 60) << "the player's colour is not near the middle of the picture";
    stbi_image_free(rgba);
}

TEST_F(ShotTest, SamePictureEveryRun) {
    ShotOptions options = Options();
    options.atSeconds = 0.5;
    Picture first, second;
    const ShotStatus status = RenderPicture(options, first);
    SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
    ASSERT_EQ(status, ShotStatus::Ok);
    ASSERT_EQ(RenderPicture(options, second), ShotStatus::Ok);
    EXPECT_TRUE(first.rgba == second.rgba);
}

// The sandbox's start button is orange until a tap from the input script
// (in reference pixels) lands on it and its operation hides it.
TEST_F(ShotTest, AnInputScriptTapsTheStartButton) {
    const auto orangeInButton = [](const Picture& p) {
        int orange = 0;
        for (int y = p.height * 78 / 100; y < p.height * 92 / 100; ++y)
            for (int x = p.width / 4; x < p.width * 3 / 4; ++x) {
                const Rgb c = At(p.rgba.data(), p.width, x, y);
                orange += c.r > 0.8f && c.g > 0.35f && c.g < 0.7f && c.b < 0.35f;
            }
        return orange;
    };
    ShotOptions options = Options();
    options.atSeconds = 0.5;
    Picture untouched, tapped;
    const ShotStatus status = RenderPicture(options, untouched);
    SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
    ASSERT_EQ(status, ShotStatus::Ok);
    const std::string script = out + ".input";
    std::ofstream(script) << "0.1 down 540 260\n0.2 up\n";
    options.inputFile = script;
    ASSERT_EQ(RenderPicture(options, tapped), ShotStatus::Ok);
    std::filesystem::remove(script);
    EXPECT_GT(orangeInButton(untouched), 500);
    EXPECT_EQ(orangeInButton(tapped), 0);
}

// A scene's sky is a material it may switch: its colour overhead at the top
// of the picture, its horizon colour in the middle when the camera looks level.
TEST_F(ShotTest, TheSkyFollowsTheSkyMaterialAndTheCameraIsUpright) {
    ShotOptions options = Options();
    options.scene = "Sky";
    options.atSeconds = 0.05;
    options.openScene = [](World& world, const std::string&) {
        world.SetActiveScene(&world.CreateScene("Sky"));
        GameObject& camera = GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>().fieldOfView = 90;
        RenderSettings& look = world.GetSystem<RenderSettings>();
        look.skybox.color = {0.1f, 0.8f, 0.1f, 1};
        look.skybox.emissionColor = {0.9f, 0.1f, 0.1f, 1};
        look.sunDirection = {0, -1, 0};  // no sun glow in view
        return true;
    };
    Picture picture;
    const ShotStatus status = RenderPicture(options, picture);
    SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
    ASSERT_EQ(status, ShotStatus::Ok);
    const Rgb top = At(picture.rgba.data(), picture.width, picture.width / 2, 1);
    const Rgb middle = At(picture.rgba.data(), picture.width, picture.width / 2, picture.height / 2);
    EXPECT_GT(top.g, 2 * top.r) << "overhead is the sky's colour";
    EXPECT_GT(middle.r, 2 * middle.g) << "the horizon is the sky's horizon colour";
}

// White text on a white ground: an outline colour rings the letters, both on
// the interface and on a label in the scene; without one nothing dark shows.
TEST_F(ShotTest, AnOutlineMakesLightTextReadOnALightGround) {
    for (const float outline : {0.0f, 1.0f}) {
        SCOPED_TRACE(outline);
        ShotOptions options = Options();
        options.scene = "Outline";
        options.atSeconds = 0.05;
        options.openScene = [outline](World& world, const std::string&) {
            world.SetActiveScene(&world.CreateScene("Outline"));
            GameObject& camera = GameObject::Create("Main Camera");
            camera.SetTag("MainCamera");
            camera.AddComponent<Camera>();
            RenderSettings& look = world.GetSystem<RenderSettings>();
            look.skybox.color = look.skybox.emissionColor = {1, 1, 1, 1};
            look.sunDirection = {0, -1, 0};
            GameObject& tag = GameObject::Create("Tag");
            tag.transform().SetPosition({0, -0.6f, 4});
            auto& label = tag.AddComponent<TextMesh>();
            label.text = "NAME";
            label.outlineColor = {0, 0, 0.2f, outline};
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            GameObject& title = GameObject::Create("Title", &canvas);
            auto& rect = title.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0.5f, 1};
            rect.anchoredPosition = {0, -300};
            rect.sizeDelta = {800, 200};
            auto& text = title.AddComponent<Text>();
            text.text = "LEVEL 1";
            text.fontSize = 120;
            text.color = {1, 1, 1, 1};
            text.outlineColor = {0, 0, 0.2f, outline};
            return true;
        };
        Picture picture;
        const ShotStatus status = RenderPicture(options, picture);
        if (status == ShotStatus::NoGl) GTEST_SKIP() << "this machine has no OpenGL ES 3 (SDL offscreen over EGL)";
        ASSERT_EQ(status, ShotStatus::Ok);
        const auto dark = [&](int fromY, int toY) {
            int count = 0;
            for (int y = fromY; y < toY; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const Rgb c = At(picture.rgba.data(), picture.width, x, y);
                    count += c.r + c.g + c.b < 1.2f;
                }
            return count;
        };
        const int title = dark(0, picture.height / 4), tag = dark(picture.height / 2, picture.height * 3 / 4);
        if (outline > 0) {
            EXPECT_GT(title, 300) << "the title's outline";
            EXPECT_GT(tag, 100) << "the label's outline";
        } else {
            EXPECT_EQ(title, 0);
            EXPECT_EQ(tag, 0);
        }
    }
}

// An interface picture turned about the screen axis is drawn turned (a spinner):
// a wide bar turned a quarter stands upright.
TEST_F(ShotTest, ATurnedInterfacePictureIsDrawnTurned) {
    for (const float degrees : {0.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        ShotOptions options = Options();
        options.scene = "Turned";
        options.atSeconds = 0.05;
        options.openScene = [degrees](World& world, const std::string&) {
            world.SetActiveScene(&world.CreateScene("Turned"));
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            GameObject& bar = GameObject::Create("Bar", &canvas);
            auto& rect = bar.AddComponent<RectTransform>();
            rect.sizeDelta = {600, 60};
            bar.AddComponent<Image>().color = {1, 0, 0, 1};
            bar.transform().SetLocalEulerAngles({0, 0, degrees});
            return true;
        };
        Picture picture;
        const ShotStatus status = RenderPicture(options, picture);
        SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
        ASSERT_EQ(status, ShotStatus::Ok);
        const auto red = [&](int x, int y) {
            const Rgb c = At(picture.rgba.data(), picture.width, x, y);
            return c.r > 0.6f && c.g < 0.2f;
        };
        const int cx = picture.width / 2, cy = picture.height / 2, off = 50;  // the bar is 150 x 15 pixels here
        EXPECT_TRUE(red(cx, cy));
        EXPECT_EQ(red(cx - off, cy), degrees == 0);
        EXPECT_EQ(red(cx, cy - off), degrees != 0);
    }
}

// A character's thumbnail is drawn from its rig, worn or not: its outfit's
// colour on a see-through ground, and as a black silhouette under the name +
// "Hidden"; a sprite no outfit publishes stays a plain shape.
// Dresses a model deep in an existing tree a few frames in, after its picture
// was first asked for and not found.
class LateDresser : public Behaviour {
    SNOWROLL_BEHAVIOUR(LateDresser)
public:
    int frames = 0;
    void Update() override {
        if (++frames != 2) return;
        GameObject& late = GameObject::Create("LateModel", &gameObject());
        auto& outfit = late.AddComponent<Outfit>();
        outfit.color = {0.1f, 0.8f, 0.2f, 1};
        outfit.thumbnail = "Late";
        late.SetActive(false);
    }
};

TEST_F(ShotTest, ThumbnailsShowTheCharacterAndItsSilhouette) {
    ShotOptions options = Options();
    options.scene = "Thumbnails";
    options.atSeconds = 0.05;
    options.openScene = [](World& world, const std::string&) {
        world.SetActiveScene(&world.CreateScene("Thumbnails"));
        GameObject& model = GameObject::Create("Model");
        auto& outfit = model.AddComponent<Outfit>();
        outfit.color = {0.1f, 0.8f, 0.2f, 1};
        outfit.hat = Hat::TopHat;
        outfit.thumbnail = "Pic";
        model.SetActive(false);
        GameObject::Create("Holder").AddComponent<LateDresser>();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        const auto picture = [&](const char* sprite, Vector2 at, Vector2 size, Color color) {
            GameObject& image = GameObject::Create(sprite, &canvas);
            auto& rect = image.AddComponent<RectTransform>();
            rect.anchoredPosition = at;
            rect.sizeDelta = size;
            auto& shown = image.AddComponent<Image>();
            shown.sprite = sprite;
            shown.color = color;
        };
        picture("Backdrop", {0, 0}, {1080, 1920}, {0.1f, 0.2f, 0.9f, 1});
        picture("Pic", {-270, 300}, {500, 500}, {1, 1, 1, 1});
        picture("PicHidden", {270, 300}, {500, 500}, {1, 1, 1, 1});
        picture("Nobody", {0, -400}, {500, 500}, {1, 1, 1, 1});
        picture("Late", {-400, -650}, {200, 200}, {1, 1, 1, 1});
        return true;
    };
    Picture shot;
    const ShotStatus status = RenderPicture(options, shot);
    SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
    ASSERT_EQ(status, ShotStatus::Ok);
    struct Counts {
        int green = 0, black = 0, backdrop = 0, white = 0;
    };
    // Counts over a square of the picture, in pixels from the top left.
    const auto count = [&](int x0, int y0, int side) {
        Counts c;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x) {
                const Rgb p = At(shot.rgba.data(), shot.width, x, y);
                c.green += p.g > 0.35f && p.g > 1.5f * p.r && p.g > 1.5f * p.b;
                c.black += p.r + p.g + p.b < 0.15f;
                c.backdrop += p.b > 0.6f && p.r < 0.3f;
                c.white += p.r > 0.9f && p.g > 0.9f && p.b > 0.9f;
            }
        return c;
    };
    // 270 x 480 pixels: a quarter of the reference; each picture is 125 pixels square.
    const Counts shown = count(135 - 67 - 62, 240 - 75 - 62, 125);
    const Counts hidden = count(135 + 67 - 62, 240 - 75 - 62, 125);
    const Counts plain = count(135 - 50, 240 + 100 - 50, 100);
    EXPECT_GT(shown.green, 200) << "the outfit's colour";
    EXPECT_GT(shown.backdrop, 2000) << "the ground around the character is see-through";
    EXPECT_GT(hidden.black, 600) << "the silhouette";
    EXPECT_EQ(hidden.green, 0);
    EXPECT_GT(hidden.backdrop, 2000);
    EXPECT_GT(plain.white, 5000) << "an unknown sprite is a plain shape";
    EXPECT_GT(count(35 - 25, 402 - 25, 50).green, 20) << "a picture published after it was first asked for";
}

// The simulated notch covers the top and bottom of the picture, outside the safe area.
TEST_F(ShotTest, ASimulatedNotchBlacksOutWhatIsNotSafe) {
    ShotOptions options = Options();
    options.atSeconds = 0.05;
    options.simulateNotch = true;
    Picture picture;
    const ShotStatus status = RenderPicture(options, picture);
    SKIP_WITHOUT_GL(status == ShotStatus::NoGl);
    ASSERT_EQ(status, ShotStatus::Ok);
    const auto black = [&](int y) {
        const Rgb c = At(picture.rgba.data(), picture.width, picture.width / 2, y);
        return c.r + c.g + c.b < 0.01f;
    };
    EXPECT_TRUE(black(2));
    EXPECT_TRUE(black(picture.height - 3));
    EXPECT_FALSE(black(picture.height / 2));
}

TEST_F(ShotTest, BadRequestsAreRefusedBeforeAnyWindow) {
    struct Case {
        const char* what;
        ShotOptions options;
    };
    ShotOptions noScene = Options();
    noScene.scene.clear();
    ShotOptions unknownScene = Options();
    unknownScene.scene = "NoSuchScene";
    ShotOptions negativeTime = Options();
    negativeTime.atSeconds = -1;
    ShotOptions missingScript = Options();
    missingScript.inputFile = "no-such-input-script.txt";
    ShotOptions noOut = Options();
    noOut.out.clear();
    for (const Case& c :
         {Case{"no scene", noScene}, Case{"unknown scene", unknownScene}, Case{"negative time", negativeTime},
          Case{"missing input script", missingScript}, Case{"no output file", noOut}})
        EXPECT_EQ(RenderShot(c.options), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ShotSize, ParsesWidthByHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(ParseSize("540x960", w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    for (const char* bad : {"540", "540x", "x960", "540x960x2", "0x960", "540*960", "99999x10", "540x960 "})
        EXPECT_FALSE(ParseSize(bad, w, h)) << bad;
}

}  // namespace
}  // namespace snowroll
