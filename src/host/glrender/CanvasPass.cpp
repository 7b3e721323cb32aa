/*
 * Draws the interface over the frame with OpenGL, one textured quad at a time. DrawCanvas lays out
 * the canvas, gathers thumbnail textures, then hands each element to a painter, which draws its
 * image, caret and label in that order, so later elements cover earlier ones. Rectangles are in
 * pixels with y running upwards. The painter leans on GL state that its constructor binds once and
 * on a remembered current program, so other GL work has to be done before it is built.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "host/canvas/CanvasLayout.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/glrender/RendererState.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/Screen.h"
#include "host/ui/Text.h"

namespace snowroll::gl {
namespace {

// The numbers go into UiProgramIndex to pick a shader program, so they cannot be reordered on
// their own.
enum class Shape { Rectangle = 0, Rounded = 1, Circle = 2, Text = 3, Picture = 4 };

// Sprites are named in the scenes; without picture files their names choose a shape.
Shape ShapeOfSprite(const std::string& sprite) {
    std::string lower(sprite);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // This test has to come before the circle test, because "background" contains "round" and
    // would otherwise become a circle. For the same reason a name such as "rounded_rect" ends up a
    // plain rectangle.
    if (lower.empty() || lower.find("rect") != std::string::npos || lower.find("fill") != std::string::npos ||
        lower.find("background") != std::string::npos)
        return Shape::Rectangle;
    if (lower.find("circle") != std::string::npos || lower.find("round") != std::string::npos ||
        lower.find("dot") != std::string::npos || lower.find("ring") != std::string::npos)
        return Shape::Circle;
    return Shape::Rounded;
}

// How far an element is turned about the screen axis, in radians, counter-clockwise as seen.
float ScreenTurn(const GameObject& object) {
    // Turns the x axis by the object's rotation and measures where it points on screen: a quarter
    // turn about z gives (0, 1), hence pi/2. An unturned object gives exactly 0, which lets Quad
    // skip the turning.
    const Vector3 right = object.transform().rotation() * Vector3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

// Lives for one DrawCanvas call and keeps a reference to the renderer state, which must outlive
// it.
class CanvasPainter {
public:
    // `pictures`: the sprites drawn from textures (the characters' thumbnails).
    CanvasPainter(RendererState& state, std::unordered_map<std::string, GLuint> pictures)
        : state_(state), pictures_(std::move(pictures)) {
        // Uniform values belong to their program and survive switching, so screen size and texture
        // unit are set once here for all of them, and the draws set only what varies.
        for (const UiProgram& ui : state.programs.ui) {
            glUseProgram(ui.id);
            glUniform2f(ui.screen, static_cast<float>(state.frame.width), static_cast<float>(state.frame.height));
            glUniform1i(ui.texture, 0);
        }
        glBindVertexArray(state.uiVao);
        // Stays bound for the painter's whole life; the glBufferData calls below write to
        // whichever buffer is bound here.
        glBindBuffer(GL_ARRAY_BUFFER, state.uiVbo);
        glActiveTexture(GL_TEXTURE0);
    }

    void Paint(const CanvasElement& element) {
        GameObject& object = *element.object;
        const Button* button = object.GetComponent<Button>();
        const auto* field = object.GetComponent<InputField>();
        if (auto* image = object.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
            Color c = image->color;
            // A held button darkens; one that cannot be pressed fades.
            if (button && button->isPressed()) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
            // Applied after the darkening, and only to this image's colour; the label keeps its
            // own.
            if (button && !button->interactable) c.a *= 0.5f;
            const float amount = image->fillMethod == FillMethod::None ? 1 : image->FillAmount();
            const auto picture = pictures_.find(image->sprite);
            if (picture != pictures_.end())
                Quad(element.screen, c, Shape::Picture, 0, static_cast<int>(image->fillMethod), amount, picture->second,
                     ScreenTurn(object));
            else
                Quad(element.screen, c, ShapeOfSprite(image->sprite),
                     std::min(element.screen.width, element.screen.height) * 0.22f, static_cast<int>(image->fillMethod),
                     amount, state_.white, ScreenTurn(object));
        }
        if (field && field->isFocused()) Caret(element, *field);
        if (auto* text = object.GetComponent<Text>(); text && text->isActiveAndEnabled()) Label(element, *text);
    }

    void Cover(const Rect& r, const Color& c) { Quad(r, c, Shape::Rectangle, 0, 0, 1, state_.white); }

private:
    // A turned picture turns about its centre (a spinner).
    void Quad(const Rect& r, const Color& c, Shape shape, float radius, int fillMethod, float fillAmount,
              GLuint texture, float turn = 0) {
        // Also what makes Cover harmless when there is nothing to hide: a bar of zero width or
        // height ends here.
        if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
        UiVertex v[6] = {{{r.x, r.y}, {0, 0}},
                         {{r.x + r.width, r.y}, {1, 0}},
                         {{r.x + r.width, r.y + r.height}, {1, 1}},
                         {{r.x, r.y}, {0, 0}},
                         {{r.x + r.width, r.y + r.height}, {1, 1}},
                         {{r.x, r.y + r.height}, {0, 1}}};
        if (turn != 0) {
            const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            const float cs = std::cos(turn), sn = std::sin(turn);
            // A plain rotation about the centre: with a turn of pi/2, a corner at (cx + 10, cy)
            // moves to (cx, cy + 10).
            for (UiVertex& vertex : v) {
                const float dx = vertex.position.x - cx, dy = vertex.position.y - cy;
                vertex.position.x = cx + dx * cs - dy * sn;
                vertex.position.y = cy + dx * sn + dy * cs;
            }
        }
        // The fill method arrives as a number: 0 is no fill, 3 is radial, and the rest share the
        // straight program, which gets the exact method through the fill uniform.
        const UiProgram& ui =
            Use(shape, fillMethod == 0 ? UiFill::None : fillMethod == 3 ? UiFill::Radial : UiFill::Straight);
        glUniform4f(ui.color, c.r, c.g, c.b, c.a);
        glUniform2f(ui.size, r.width, r.height);
        glUniform1f(ui.radius, radius);
        glUniform2f(ui.fill, static_cast<float>(fillMethod), fillAmount);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Replaces the buffer's whole contents for each quad; GL keeps the old data for draws
        // already issued.
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    // Text textures are stored top row first; an outlined one holds its ring.
    void TextQuad(const Rect& r, const Color& c, GLuint texture, const Color& outline) {
        const UiVertex v[6] = {{{r.x, r.y}, {0, 1}},
                               {{r.x + r.width, r.y}, {1, 1}},
                               {{r.x + r.width, r.y + r.height}, {1, 0}},
                               {{r.x, r.y}, {0, 1}},
                               {{r.x + r.width, r.y + r.height}, {1, 0}},
                               {{r.x, r.y + r.height}, {0, 0}}};
        const UiProgram& ui = Use(Shape::Text, UiFill::None);
        glUniform4f(ui.color, c.r, c.g, c.b, c.a);
        glUniform4f(ui.outline, outline.r, outline.g, outline.b, outline.a);
        glUniform2f(ui.fill, 0, 1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    void Label(const CanvasElement& element, const Text& text) {
        // Adding a half before the cast rounds to the nearest pixel: size 15 at scale 1.5 is 22.5
        // and becomes 23.
        const int pixels = static_cast<int>(static_cast<float>(text.fontSize) * element.pixelScale + 0.5f);
        // Alignments count row by row from the top left, three to a row: 5 gives column 2, row 1,
        // the middle of the right edge.
        const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
        // The outline's width follows the letters' size; the letters, not their ring, are lined up.
        const int ring = text.outlineColor.a > 0 ? std::max(2, static_cast<int>(std::lround(pixels * 0.07f))) : 0;
        const TextTexture& t = state_.text.Get(text.text, pixels, static_cast<int>(element.screen.width), column, ring);
        if (!t.texture) return;
        const Rect& r = element.screen;
        const float border = static_cast<float>(ring);
        // The texture includes the ring on every side, so a 120 pixel wide one with a ring of 7
        // has letters 106 wide.
        const float w = static_cast<float>(t.width) - 2 * border, h = static_cast<float>(t.height) - 2 * border;
        const float x = column == 0 ? r.x : (column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w);
        const float y = row == 0 ? r.y + r.height - h : (row == 1 ? r.y + (r.height - h) / 2 : r.y);
        // Whole-pixel corners and the texture's own size map texels one to one onto pixels,
        // keeping letters sharp. Letters 106 wide centred in 201 start at 47.5, floored to 47, and
        // the quad starts at 40 to make room for the ring.
        TextQuad({std::floor(x) - border, std::floor(y) - border, w + 2 * border, h + 2 * border}, text.color,
                 t.texture, text.outlineColor);
    }

    // A blinking bar after the text being typed.
    void Caret(const CanvasElement& element, const InputField& field) {
        // Shown in the first half of each second: at 3.2 s the product is 6 and it is drawn, at
        // 3.7 s it is 7 and it is not.
        if (static_cast<int>(state_.frame.time * 2) % 2 == 1) return;
        const Text* label = field.textComponent.Get();
        const int pixels = label ? static_cast<int>(static_cast<float>(label->fontSize) * element.pixelScale) : 32;
        // Fetched only for its width, which tells where the typed text ends; nothing is drawn with
        // this texture.
        const TextTexture& t = state_.text.Get(field.text, std::max(pixels, 4));
        const Rect& r = element.screen;
        const float textWidth = static_cast<float>(t.width);
        const bool centred = !label || static_cast<int>(label->alignment) % 3 == 1;
        // Centred text 100 wide in a field 300 wide ends at 200, so the bar stands at 202, two
        // pixels beyond.
        const float x = centred ? r.x + (r.width + textWidth) / 2 + 2 : r.x + textWidth + 6;
        const float h = static_cast<float>(pixels);
        const Color c = label ? label->color : Color{0.1f, 0.1f, 0.1f, 1};
        Quad({x, r.y + (r.height - h) / 2, std::max(2.0f, h * 0.08f), h}, c, Shape::Rectangle, 0, 0, 1, state_.white);
    }

    // The shape's program, switched to only when it changes.
    const UiProgram& Use(Shape shape, UiFill fill) {
        const int index = UiProgramIndex(static_cast<int>(shape), fill);
        // Valid only while nothing else calls glUseProgram between the painter's draws; otherwise
        // uniforms would go to the wrong program.
        if (index != current_) {
            current_ = index;
            glUseProgram(state_.programs.ui[static_cast<size_t>(index)].id);
        }
        return state_.programs.ui[static_cast<size_t>(index)];
    }

    RendererState& state_;
    // Matches no program index, so the first Use always binds, whichever program the constructor's
    // loop left in use.
    int current_ = -1;
    std::unordered_map<std::string, GLuint> pictures_;
};

}  // namespace

void DrawCanvas(RendererState& state, const World& world) {
    const Vector2 screen(static_cast<float>(state.frame.width), static_cast<float>(state.frame.height));
    const auto elements = LayoutCanvas(world, screen);
    // Thumbnails are drawn into their textures before the painter sets up the interface's program.
    std::unordered_map<std::string, GLuint> pictures;
    for (const CanvasElement& element : elements)
        if (const auto* image = element.object->GetComponent<Image>(); image && !pictures.contains(image->sprite))
            if (const GLuint texture = ThumbnailTexture(state, world, image->sprite)) pictures[image->sprite] = texture;
    CanvasPainter painter(state, std::move(pictures));
    for (const CanvasElement& element : elements) painter.Paint(element);
    // What a phone's notch and rounded corners hide (a simulated safe area on desktop).
    const Rect safe = Screen::safeArea();
    const Color black{0, 0, 0, 1};
    // Drawn last to lie over every element. On a 1000 by 2000 screen with a safe area from y = 100
    // and 1800 high, this bar covers 1900 to 2000 and the next 0 to 100; the side bars have no
    // width and are skipped.
    painter.Cover({0, safe.y + safe.height, screen.x, screen.y - safe.y - safe.height}, black);
    painter.Cover({0, 0, screen.x, safe.y}, black);
    painter.Cover({0, 0, safe.x, screen.y}, black);
    painter.Cover({safe.x + safe.width, 0, screen.x - safe.x - safe.width, screen.y}, black);
}

}  // namespace snowroll::gl
