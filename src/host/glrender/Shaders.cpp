#include "host/glrender/Shaders.h"

#include <string>

namespace snowroll::gl::shaders {

// The lighting both lit stages use, so a mesh lit at its vertices and one lit
// at its pixels look alike. MATTE: snow (light wrapping round, a faint broad
// sheen, no rim), else a smooth surface with a highlight and a rim. Powers of
// a whole number are multiplied out: a general power costs a logarithm and an
// exponential on every pixel.
const char* const kLitLighting = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
// The sun and the sky's light on a surface facing n.
vec3 SunAndSky(vec3 n) {
    float facing = dot(n, -uSunDirection);
    float sky = 0.65 + 0.35 * n.y;
#ifdef MATTE
    return uAmbient * sky + uSunColor * (clamp((facing + 0.45) / 1.45, 0.0, 1.0) * 0.55);
#else
    return uAmbient * sky * 0.8 + uSunColor * (max(facing, 0.0) * 0.55);
#endif
}
// The highlight and rim added over the lit colour, seen along toEye (unit).
vec3 Sheen(vec3 n, vec3 toEye) {
    float h = max(dot(n, normalize(toEye - uSunDirection)), 0.0);
    float h2 = h * h;
    float h5 = h2 * h2 * h;
#ifdef MATTE
    return uSunColor * (h5 * h5 * 0.035);
#else
    float h10 = h5 * h5;
    float h20 = h10 * h10;
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    return uSunColor * (h20 * h20 * 0.18) + vec3(edge * edge * edge * 0.12);
#endif
}
)";

// One instance a draw: its model and normal matrices, colour, emission and
// picture offset come as instanced attributes, so repeated meshes go in one call.
// What is linear over a triangle is worked out here and interpolated: the way
// to the eye, and on a flat face its picture's place and the sun and sky light,
// which are the same all over it. VERTEX_LIT: the light, highlight, rim and
// fog are all worked out here, at the vertices; what is left for a pixel is
// picture * shade + glow.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aEmission;
layout(location = 11) in vec2 aSurfaceOffset;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
#ifdef VERTEX_LIT
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec3 vShade;
out vec3 vGlow;
#elif defined(FLAT)
out vec3 vToEye;
flat out vec3 vNormal;
flat out vec3 vLight;
#else
out vec3 vToEye;
out vec3 vNormal;
#endif
#if defined(FLAT) && defined(TEXTURED)
out vec2 vUv;
#endif
flat out vec4 vColor;
#ifndef VERTEX_LIT
flat out vec3 vEmission;
#endif
#if !defined(VERTEX_LIT) || defined(WORN)
flat out vec2 vSurfaceOffset;
#endif
#ifdef WORN
out vec3 vLocal;
out vec3 vWeights;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef VERTEX_LIT
    vec3 vToEye;
#endif
    vToEye = uCameraPosition - world.xyz;
#if defined(FLAT) || defined(VERTEX_LIT)
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 light = SunAndSky(n);
#ifdef VERTEX_LIT
    float eyeDistance = length(vToEye);
    vec3 glow = Sheen(n, vToEye / eyeDistance) + aEmission;
    float fog = clamp((eyeDistance - uFog.x) * uFog.y, 0.0, 1.0);
    vShade = aColor.rgb * light * (1.0 - fog);
    vGlow = glow * (1.0 - fog) + uFogColor * fog;
#else
    vNormal = n;
    vLight = light;
#endif
#if defined(FLAT) && defined(TEXTURED)
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? world.xz : (a.x > a.z ? world.zy : world.xy);
    vUv = uv * 0.25 + aSurfaceOffset;
#endif
#else
    vNormal = aNormalMatrix * aNormal;
#endif
    vColor = aColor;
#ifndef VERTEX_LIT
    vEmission = aEmission;
#endif
#if !defined(VERTEX_LIT) || defined(WORN)
    vSurfaceOffset = aSurfaceOffset;
#endif
#ifdef WORN
    // How much of the picture comes from each axis, by how squarely the
    // surface faces along it.
    vLocal = aPosition;
    vec3 w = abs(normalize(aNormal));
    w *= w;
    w *= w;
    vWeights = w / (w.x + w.y + w.z);
#endif
    gl_Position = uViewProjection * world;
}
)";

// WORN: the picture is worn by the mesh (it turns as the mesh turns), else it
// tiles in world space. FLAT: every face is flat (a box, a plane, a quad), so
// its normal, the same all over it, is normalised once a vertex and not interpolated.
// TEXTURED: there is a picture; a plain surface's is white and is not looked
// up. VERTEX_LIT: lit at the vertices (big boxes cut into small cells, plain
// curved meshes and balls, whose vertices lie close together), a pixel paying
// only for its picture.
const char* const kLitFragmentBody = R"(
#ifdef VERTEX_LIT
in vec3 vShade;
in vec3 vGlow;
#else
in vec3 vToEye;
#ifdef FLAT
flat in vec3 vNormal;
flat in vec3 vLight;
#else
in vec3 vNormal;
#endif
flat in vec3 vEmission;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
#endif
#if defined(FLAT) && defined(TEXTURED)
in vec2 vUv;
#endif
flat in vec4 vColor;
#if !defined(VERTEX_LIT) || defined(WORN)
flat in vec2 vSurfaceOffset;
#endif
#ifdef WORN
in vec3 vLocal;
in vec3 vWeights;
#endif
uniform sampler2D uSurface;
out vec4 outColor;
void main() {
#ifndef VERTEX_LIT
#ifdef FLAT
    vec3 n = vNormal;
#else
    vec3 n = normalize(vNormal);
#endif
#endif
#if !defined(TEXTURED)
    vec4 surface = vec4(1.0);
#elif defined(WORN)
    vec3 w = vWeights;
    vec3 p = vLocal * 2.0;
    vec4 surface = texture(uSurface, p.yz + vSurfaceOffset) * w.x + texture(uSurface, p.xz + vSurfaceOffset) * w.y +
                   texture(uSurface, p.xy + vSurfaceOffset) * w.z;
#elif defined(FLAT)
    vec4 surface = texture(uSurface, vUv);
#else
    vec3 world = uCameraPosition - vToEye;
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? world.xz : (a.x > a.z ? world.zy : world.xy);
    vec4 surface = texture(uSurface, uv * 0.25 + vSurfaceOffset);
#endif
#ifdef VERTEX_LIT
    outColor = vec4(surface.rgb * vShade + vGlow, vColor.a * surface.a);
#else
    float eyeDistance = length(vToEye);
#ifdef FLAT
    vec3 light = vLight;
#else
    vec3 light = SunAndSky(n);
#endif
    vec3 color = vColor.rgb * surface.rgb * light + Sheen(n, vToEye / eyeDistance) + vEmission;
    float fog = clamp((eyeDistance - uFog.x) * uFog.y, 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, fog), vColor.a * surface.a);
#endif
}
)";

std::string LitSource(const char* body, bool worn, bool matte, bool flat, bool textured, bool vertexLit) {
    std::string source = "#version 300 es\n";
    if (vertexLit) source += "#define VERTEX_LIT\n";
    if (textured) source += "#define TEXTURED\n";
    if (worn) source += "#define WORN\n";
    if (flat) source += "#define FLAT\n";
    if (matte) source += "#define MATTE\n";
    return source + "precision highp float;\n" + kLitLighting + body;
}

// The view direction of a pixel is a linear function of its place on the
// screen, so the corners' directions are worked out once and interpolated.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec4 far = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(aCorner, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec3 direction = normalize(vDirection);
    float up = clamp(direction.y * 1.4 + 0.08, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.7));
    float g = max(dot(direction, -uSunDirection), 0.0);
    float g2 = g * g;
    float g3 = g2 * g;
    float g6 = g3 * g3;
    float g12 = g6 * g6;
    float g24 = g12 * g12;
    outColor = vec4(color + uSunColor * (g24 * g24 * 0.35), 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = clamp((length(aPosition - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * 0.8;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// SPOT: a round spot, opaque at the middle and fading smoothly to clear at
// the rim, worked out from the place in the quad: cheaper for a software
// rasteriser than reading a picture of it. Else the vertex colour alone.
const char* const kSpriteFragmentBody = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 color = vColor;
#ifdef SPOT
    float a = clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0);
    color.a *= a * a * (3.0 - 2.0 * a);
#endif
    outColor = vec4(mix(color.rgb, uFogColor, vFog), color.a);
}
)";

std::string SpriteSource(bool spot) {
    return std::string("#version 300 es\n") + (spot ? "#define SPOT\n" : "") + kSpriteFragmentBody;
}

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A text texture's red says letter (1) or outline ring (0), its alpha the cover.
const char* const kLabelFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uOutline;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = vec4(mix(uOutline.rgb, vColor.rgb, t.r), t.a * mix(uOutline.a, vColor.a, t.r));
}
)";

// SHAPE: 0 rectangle, 1 rounded rectangle, 2 circle, 3 text (texture alpha,
// its red telling letter from outline ring, uOutline the ring's colour), 4
// picture. uFill: x = method (0 none, 1 horizontal, 2 vertical, 3 radial from
// the top, clockwise), y = amount; FILL: which kind of fill the program does
// (0 none, 1 straight, 2 radial). Each shape and fill is its own program: a
// software rasteriser runs every side of a branch on every pixel, so one
// program for all would pay for the texture, both distances, the arc tangent
// and the drop test on each.
const char* const kUiFragmentBody = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform vec2 uSize;
uniform float uRadius;
uniform vec2 uFill;
out vec4 outColor;
void main() {
    vec4 color = uColor;
#if SHAPE == 3
    vec4 t = texture(uTexture, vUv);
    color = vec4(mix(uOutline.rgb, color.rgb, t.r), t.a * mix(uOutline.a, color.a, t.r));
#elif SHAPE == 4
    color *= texture(uTexture, vUv);
#else
    float coverage = 1.0;
#if SHAPE == 1
    vec2 p = vUv * uSize;
    vec2 q = abs(p - uSize * 0.5) - (uSize * 0.5 - vec2(uRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    coverage = clamp(0.5 - d, 0.0, 1.0);
#elif SHAPE == 2
    vec2 p = vUv * uSize;
    float r = min(uSize.x, uSize.y) * 0.5;
    coverage = clamp(r - length(p - uSize * 0.5) + 0.5, 0.0, 1.0);
#endif
    float shade = 1.0 - 0.12 * (1.0 - vUv.y);
    color = vec4(color.rgb * shade, color.a * coverage);
#endif
#if FILL == 2
    vec2 c = vUv - 0.5;
    float turn = atan(c.x, c.y) / 6.28318530718;
    if (turn < 0.0) turn += 1.0;
    if (turn > uFill.y) discard;
#elif FILL == 1
    if ((uFill.x < 1.5 ? vUv.x : vUv.y) > uFill.y) discard;
#endif
    outColor = color;
}
)";

std::string UiSource(int shape, int fill) {
    return "#version 300 es\n#define SHAPE " + std::to_string(shape) + "\n#define FILL " + std::to_string(fill) + "\n" +
           kUiFragmentBody;
}

}  // namespace snowroll::gl::shaders
