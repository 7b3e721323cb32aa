#include "host/glrender/Shaders.h"

namespace snowroll::gl::shaders {

// Text over an outline: the text texture's coverage, and the most of it found
// on two rings around the point (the outline's width, in texture coordinates,
// is uOutlineReach); the text is laid over the outline colour. Outside the
// texture counts as clear, so a quad grown by the outline draws it whole.
const char* const kOutlinedText = R"(
uniform vec4 uOutline;
uniform vec2 uOutlineReach;
float Coverage(vec2 uv) {
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
    return texture(uTexture, uv).a;
}
vec4 OutlinedText(vec2 uv, vec4 color) {
    float text = Coverage(uv) * color.a;
    if (uOutline.a <= 0.0) return vec4(color.rgb, text);
    float ring = 0.0;
    for (int i = 0; i < 16; ++i) {
        float angle = float(i) * 0.392699;
        vec2 dir = vec2(cos(angle), sin(angle)) * uOutlineReach;
        ring = max(ring, max(Coverage(uv + dir), Coverage(uv + dir * 0.5)));
    }
    float outline = ring * uOutline.a * (1.0 - text);
    float alpha = text + outline;
    return vec4((color.rgb * text + uOutline.rgb * outline) / max(alpha, 1e-4), alpha);
}
)";

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPosition;
    vLocalNormal = aNormal;
    gl_Position = uViewProjection * world;
}
)";

// uObjectSpace: the picture is worn by the mesh (it turns as the mesh turns),
// else it tiles in world space. uMatte: 0 a smooth surface with a highlight
// and a rim, 1 snow (light wrapping round, a faint broad sheen, no rim).
const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uSurface;
uniform vec2 uSurfaceOffset;
uniform int uObjectSpace;
uniform float uMatte;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 surface;
    if (uObjectSpace == 1) {
        vec3 w = pow(abs(normalize(vLocalNormal)), vec3(4.0));
        w /= w.x + w.y + w.z;
        vec3 p = vLocal * 2.0;
        surface = texture(uSurface, p.yz + uSurfaceOffset) * w.x + texture(uSurface, p.xz + uSurfaceOffset) * w.y +
                  texture(uSurface, p.xy + uSurfaceOffset) * w.z;
    } else {
        vec3 a = abs(n);
        vec2 uv = a.y > a.x && a.y > a.z ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy);
        surface = texture(uSurface, uv * 0.25 + uSurfaceOffset);
    }
    vec3 base = uColor.rgb * surface.rgb;
    float facing = dot(n, -uSunDirection);
    float sun = mix(max(facing, 0.0), clamp((facing + 0.45) / 1.45, 0.0, 1.0), uMatte);
    float sky = 0.65 + 0.35 * n.y;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(toEye - uSunDirection);
    float highlight = pow(max(dot(n, halfway), 0.0), mix(40.0, 10.0, uMatte)) * mix(0.18, 0.035, uMatte);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12 * (1.0 - uMatte);
    vec3 light = uAmbient * sky * (0.8 + 0.2 * uMatte) + uSunColor * sun * 0.55;
    vec3 color = base * light + uSunColor * highlight + vec3(rim) + uEmission;
    float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(color, uFogColor, fog), uColor.a * surface.a);
}
)";

const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(direction.y * 1.4 + 0.08, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.7));
    float glow = pow(max(dot(direction, -uSunDirection), 0.0), 48.0);
    outColor = vec4(color + uSunColor * glow * 0.35, 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(color.rgb, uFogColor, fog * 0.8), color.a);
}
)";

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

const std::string kLabelFragment = std::string(R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
)") + kOutlinedText + R"(
out vec4 outColor;
void main() {
    outColor = OutlinedText(vUv, vColor);
}
)";

// uShape: 0 rectangle, 1 rounded rectangle, 2 circle, 3 text (texture alpha).
// uFill: x = method (0 none, 1 horizontal, 2 vertical, 3 radial from the top,
// clockwise), y = amount.
const std::string kUiFragment = std::string(R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
)") + kOutlinedText + R"(
uniform vec4 uColor;
uniform int uShape;
uniform vec2 uSize;
uniform float uRadius;
uniform vec2 uFill;
out vec4 outColor;
void main() {
    vec4 color = uColor;
    if (uShape == 3) {
        color = OutlinedText(vUv, color);
    } else {
        vec2 p = vUv * uSize;
        float coverage = 1.0;
        if (uShape == 1) {
            vec2 q = abs(p - uSize * 0.5) - (uSize * 0.5 - vec2(uRadius));
            float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
            coverage = clamp(0.5 - d, 0.0, 1.0);
        } else if (uShape == 2) {
            float r = min(uSize.x, uSize.y) * 0.5;
            coverage = clamp(r - length(p - uSize * 0.5) + 0.5, 0.0, 1.0);
        }
        float shade = 1.0 - 0.12 * (1.0 - vUv.y);
        color = vec4(color.rgb * shade, color.a * coverage);
    }
    int method = int(uFill.x + 0.5);
    if (method == 1 && vUv.x > uFill.y) discard;
    if (method == 2 && vUv.y > uFill.y) discard;
    if (method == 3) {
        vec2 d = vUv - 0.5;
        float turn = atan(d.x, d.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (turn > uFill.y) discard;
    }
    outColor = color;
}
)";

}  // namespace snowroll::gl::shaders
