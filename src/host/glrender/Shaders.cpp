#include "host/glrender/Shaders.h"

namespace snowroll::gl::shaders {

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

// WORN: the picture is worn by the mesh (it turns as the mesh turns), else it
// tiles in world space. uMatte: 0 a smooth surface with a highlight and a
// rim, 1 snow (light wrapping round, a faint broad sheen, no rim).
const char* const kLitFragmentBody = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uSurface;
uniform vec2 uSurfaceOffset;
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
#ifdef WORN
    vec3 w = pow(abs(normalize(vLocalNormal)), vec3(4.0));
    w /= w.x + w.y + w.z;
    vec3 p = vLocal * 2.0;
    vec4 surface = texture(uSurface, p.yz + uSurfaceOffset) * w.x + texture(uSurface, p.xz + uSurfaceOffset) * w.y +
                   texture(uSurface, p.xy + uSurfaceOffset) * w.z;
#else
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy);
    vec4 surface = texture(uSurface, uv * 0.25 + uSurfaceOffset);
#endif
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

const std::string kLitFragment = std::string("#version 300 es\n") + kLitFragmentBody;
const std::string kLitWornFragment = std::string("#version 300 es\n#define WORN\n") + kLitFragmentBody;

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

// A text texture's red says letter (1) or outline ring (0), its alpha the cover.
const char* const kLabelFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uOutline;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = vec4(mix(uOutline.rgb, vColor.rgb, t.r), t.a * mix(uOutline.a, vColor.a, t.r));
}
)";

// uShape: 0 rectangle, 1 rounded rectangle, 2 circle, 3 text (texture alpha,
// its red telling letter from outline ring, uOutline the ring's colour).
// uFill: x = method (0 none, 1 horizontal, 2 vertical, 3 radial from the top,
// clockwise), y = amount.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform int uShape;
uniform vec2 uSize;
uniform float uRadius;
uniform vec2 uFill;
out vec4 outColor;
void main() {
    vec4 color = uColor;
    if (uShape == 3) {
        vec4 t = texture(uTexture, vUv);
        color = vec4(mix(uOutline.rgb, color.rgb, t.r), t.a * mix(uOutline.a, color.a, t.r));
    } else if (uShape == 4) {
        color *= texture(uTexture, vUv);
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
