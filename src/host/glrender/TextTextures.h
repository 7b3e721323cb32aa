#pragma once
// Text turned into textures with SDL2_ttf (DejaVu Sans Bold), white on clear
// so a draw can tint it. Textures are kept while they are used and dropped a
// few seconds after their last use.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "host/glrender/Gl.h"

typedef struct _TTF_Font TTF_Font;

namespace snowroll::gl {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
};

class TextTextures {
public:
    TextTextures();
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    bool ready() const { return ready_; }
    // The text at a pixel size, wrapped at wrapWidth pixels (0: one line), its
    // lines lined up left, centred or right (0, 1, 2), ringed by an outline
    // that many pixels wide (see TextOutline.h; the texture grows by it on
    // every side). An empty texture for empty text or when no font could be
    // opened.
    const TextTexture& Get(const std::string& text, int pixelSize, int wrapWidth = 0, int lineAlign = 1,
                           int outline = 0);
    // Drops textures that were not asked for in the last few hundred frames.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);

    using Key = std::tuple<std::string, int, int, int, int>;
    struct Entry {
        TextTexture texture;
        int lastUsed = 0;
    };
    bool started_ = false;
    bool ready_ = false;
    int frame_ = 0;
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> textures_;
};

}  // namespace snowroll::gl
