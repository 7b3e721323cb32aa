/*
 * Renders strings through SDL_ttf into GL textures and caches them by text, size, wrapping,
 * alignment and outline. Get returns a cached texture or opens the font at that size, draws white
 * letters, has RingLetters add the outline and uploads the result. EndFrame advances the frame
 * counter that Get stamps on entries and deletes those left unused too long. The constructor
 * decides whether text works at all; without SDL_ttf or a font file, Get hands back an empty
 * texture.
 */
#include "host/glrender/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/core/Log.h"
#include "host/glrender/TextOutline.h"

namespace snowroll::gl {
namespace {

// Counted in EndFrame calls: an entry last used at frame 10 goes when the counter reaches 311.
constexpr int kKeepFrames = 300;

// SNOWROLL_FONT overrides the font Debian's fonts-dejavu-core installs.
std::string FindFont() {
    // The chosen path is taken without checking that it exists; a wrong one shows up as an error
    // when Font opens it.
    if (const char* chosen = std::getenv("SNOWROLL_FONT")) return chosen;
    for (const char* candidate :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"})
        if (std::filesystem::exists(candidate)) return candidate;
    return {};
}

}  // namespace

TextTextures::TextTextures() {
    // SDL_ttf counts its users; each renderer starts and stops it once.
    if (TTF_Init() != 0) {
        Log::Error("render: text is off, SDL_ttf does not start: {}", TTF_GetError());
        return;
    }
    // Kept apart from ready_ so the destructor still balances TTF_Init when no font was found.
    started_ = true;
    fontFile_ = FindFont();
    if (fontFile_.empty()) {
        Log::Error("render: text is off, DejaVu Sans Bold is not installed (set SNOWROLL_FONT to a .ttf file)");
        return;
    }
    ready_ = true;
}

TextTextures::~TextTextures() {
    // Deleting textures needs the GL context still current, so this object must go before the
    // context does.
    for (auto& [key, entry] : textures_)
        if (entry.texture.texture) glDeleteTextures(1, &entry.texture.texture);
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

TTF_Font* TextTextures::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!font) Log::Error("render: cannot open the font {} at {} px: {}", fontFile_, pixelSize, TTF_GetError());
    // A failed open is stored as null too, so it is tried and logged once per size rather than at
    // each new text.
    fonts_[pixelSize] = font;
    return font;
}

const TextTexture& TextTextures::Get(const std::string& text, int pixelSize, int wrapWidth, int lineAlign,
                                     int outline) {
    static const TextTexture none;
    if (!ready_ || text.empty()) return none;
    // Limits are applied before the key is built, so sizes 1 and 4 share one entry.
    pixelSize = pixelSize < 4 ? 4 : (pixelSize > 400 ? 400 : pixelSize);
    outline = std::clamp(outline, 0, 64);
    Key key{text, pixelSize, wrapWidth, lineAlign, outline};
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(pixelSize)) {
        const SDL_Color white{255, 255, 255, 255};
        // The alignment is a setting of the font object, which texts of the same size share, so it
        // is set again before each rendering.
        TTF_SetFontWrappedAlign(font, lineAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* rendered =
            wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
        // On a little-endian machine this format lies in memory as R, G, B, A, the byte order the
        // picture uses.
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rgba) {
            TextPicture letters{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w * rgba->h * 4))};
            SDL_LockSurface(rgba);
            // Copied row by row because a surface's pitch may be larger than its width times 4.
            for (int row = 0; row < rgba->h; ++row)
                std::memcpy(letters.rgba.data() + static_cast<size_t>(row * rgba->w * 4),
                            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch,
                            static_cast<size_t>(rgba->w * 4));
            SDL_UnlockSurface(rgba);
            const TextPicture picture = RingLetters(letters, outline);
            entry.texture = {MakeTexture(picture.width, picture.height, picture.rgba, false), picture.width,
                             picture.height};
        } else {
            Log::Error("render: cannot draw the text \"{}\": {}", text, TTF_GetError());
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (rendered) SDL_FreeSurface(rendered);
    }
    // Failures are stored as well, with texture 0, so a text that cannot be drawn is not retried
    // while its entry lives. Map nodes do not move, so the returned reference holds until EndFrame
    // drops the entry or this object is destroyed.
    return textures_.emplace(std::move(key), entry).first->second.texture;
}

void TextTextures::EndFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture.texture) glDeleteTextures(1, &it->second.texture.texture);
            // erase returns the following entry, so the loop advances itself only when nothing was
            // removed.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace snowroll::gl
