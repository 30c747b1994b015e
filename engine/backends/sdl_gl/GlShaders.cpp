#include "engine/backends/sdl_gl/GlShaders.h"

namespace engine {

const char* const GlShaders::kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;

uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform vec4 uUvTransform;
uniform float uShadowNormalOffset;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    // Pushed out along the normal so a lit surface does not shadow itself.
    vShadow = uShadowViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* const GlShaders::kSurfaceFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;

uniform vec4 uColor;
uniform vec3 uColorAdd;
uniform vec3 uEmission;
uniform int uLit;
uniform int uHasTexture;
uniform sampler2D uTexture;

uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // colour x intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;

uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;           // start, end, on
uniform float uExposure;

out vec4 outColor;

float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered taps: soft edges at the cost of one texture read each.
    vec2 d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
    return lit * 0.25;
}

// Light adds up in linear space; colours are written in display space.
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }
// A filmic curve: bright sunlit surfaces roll off instead of clipping to white.
vec3 ToneMap(vec3 x) {
    x *= uExposure;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    vec4 albedo = uColor;
    if (uHasTexture == 1) albedo *= texture(uTexture, vUv);
    vec3 color = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // Slightly wrapped diffuse: the side away from the sun is shaded, never black.
        float diffuse = clamp(dot(n, uLightDir) * 0.9 + 0.1, 0.0, 1.0);
        float shadow = uShadows == 1 ? mix(1.0, Shadow(), uShadowStrength) : 1.0;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ToLinear(ambient) + ToLinear(uLightColor) * diffuse * shadow;
        color = ToDisplay(ToneMap(ToLinear(albedo.rgb) * light));
    }
    color += uColorAdd + uEmission;
    if (uFog.z > 0.5) {
        float visible = clamp((uFog.y - distance(vWorld, uEye)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        color = mix(uFogColor, color, visible);
    }
    outColor = vec4(color, albedo.a);
}
)";

const char* const GlShaders::kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* const GlShaders::kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const GlShaders::kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vRay;
void main() {
    // One triangle over the whole screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const GlShaders::kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 vRay;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vRay.xyz / vRay.w - uEye);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(clamp(up * 1.4, 0.0, 1.0), 0.7))
                           : mix(uHorizon, uBelow, clamp(-up * 3.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 0.6 + pow(sun, 24.0) * 0.12);
    outColor = vec4(color, 1.0);
}
)";

const char* const GlShaders::kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aExtra;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const GlShaders::kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vExtra;
uniform int uMode;        // 0 image, 1 text, 2 particle
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    if (uMode == 1) {
        // A distance field: 0.5 on the glyph's edge; bold moves the edge out.
        float d = texture(uTexture, vUv).r;
        float edge = 0.5 - vExtra * 0.07;
        float w = max(fwidth(d) * 0.7, 0.01);
        outColor = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
        return;
    }
    vec4 c = vColor;
    if (uHasTexture == 1) {
        c *= texture(uTexture, vUv);
    } else if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        float a = clamp(1.0 - r, 0.0, 1.0);
        c.a *= a * a * (3.0 - 2.0 * a);
    }
    outColor = c;
}
)";

}  // namespace engine
