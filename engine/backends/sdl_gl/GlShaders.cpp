#include "engine/backends/sdl_gl/GlShaders.h"

#include <string>

namespace engine {

// Lighting is worked out per vertex (our meshes are faceted, so that is exact
// on flat faces) and so is the filmic curve: the vertex gives the finished
// colour in light and in shadow, and a pixel only looks up the shadow map and
// blends the two. Software renderers spend their time in the fragment shader.
// A texture then multiplies that finished colour, as detail over the
// material's colour (our surface textures are light grey for this), and the
// fog is mixed in after it.
// Variants are compiled with LIT, TEXTURE, SHADOWS, EMISSION_MAP and WORLD_UV
// defined to 0 or 1 in place of branching on uniforms: a software renderer
// runs both sides of a branch, so an unused shadow or texture lookup would
// cost every pixel. An emission map goes the textured way (with a white main
// texture when there is none); world mapping matters only to textured ones.
const char* const GlShaders::kSurfaceVertex = R"(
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
uniform vec3 uEye;
uniform vec3 uFog;           // start, end, on
uniform vec3 uFogColor;
uniform vec4 uColor;         // linear when lit
uniform vec3 uColorAdd;
uniform vec3 uEmission;
out vec3 vColor;             // finished: in the light when lit; before the fog when textured
#if TEXTURE
uniform vec4 uUvTransform;
out vec2 vUv;
out float vVisible;
#endif
#if LIT
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;    // linear, colour x intensity
uniform vec3 uSkyAmbient;    // linear
uniform vec3 uGroundAmbient; // linear
uniform float uExposure;
#endif
#if SHADOWS
uniform mat4 uShadowViewProj;  // orthographic: no divide by w
uniform float uShadowNormalOffset;
uniform float uShadowStrength;
out vec3 vShadow;              // the shadow map's texel and depth, 0..1
out vec3 vShaded;              // as vColor, in the shadow
#endif

// Light adds up in linear space (gamma 2); a filmic curve rolls bright
// surfaces off instead of clipping them to white.
vec3 Filmic(vec3 x) {
    return sqrt(clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0));
}

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float visible = uFog.z > 0.5 ? clamp((uFog.y - distance(world.xyz, uEye)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0)
                                 : 1.0;
    vec3 add = uColorAdd + uEmission;
#if LIT
    // Slightly wrapped diffuse: the side away from the sun is shaded, never black.
    float diffuse = clamp(dot(n, uLightDir) * 0.9 + 0.1, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * uExposure;
    vec3 direct = uLightColor * diffuse * uExposure;
#endif
#if TEXTURE
#if WORLD_UV
    // Each face projected along the axis its normal is closest to (SurfaceUv.h).
    vec3 an = abs(n);
    vec2 base = an.y >= an.x && an.y >= an.z ? world.xz : (an.x >= an.z ? vec2(world.z, -world.y)
                                                                          : vec2(world.x, -world.y));
    vUv = base * uUvTransform.xy + uUvTransform.zw;
#else
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vVisible = visible;
#if LIT
    vColor = Filmic(uColor.rgb * (ambient + direct));
#if SHADOWS
    vShaded = Filmic(uColor.rgb * (ambient + direct * (1.0 - uShadowStrength)));
#endif
#else
    vColor = uColor.rgb;
#endif
#elif LIT
    vColor = mix(uFogColor, Filmic(uColor.rgb * (ambient + direct)) + add, visible);
#if SHADOWS
    vShaded = mix(uFogColor, Filmic(uColor.rgb * (ambient + direct * (1.0 - uShadowStrength))) + add, visible);
#endif
#else
    vColor = mix(uFogColor, uColor.rgb + add, visible);
#endif
#if SHADOWS
    // Pushed out along the normal so a lit surface does not shadow itself.
    vShadow = (uShadowViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

// Outside the shadow map is in the light without a test here: the map keeps
// a border of cleared texels that clamping lands on, and a depth past the far
// end is clamped to it.
const char* const GlShaders::kSurfaceFragment = R"(
precision highp float;
precision highp sampler2DShadow;

uniform vec4 uColor;
#if TEXTURE
uniform sampler2D uTexture;
#if EMISSION_MAP
uniform sampler2D uEmissionMap;
#endif
uniform vec3 uColorAdd;
uniform vec3 uEmission;
uniform vec3 uFogColor;
in vec2 vUv;
in float vVisible;
#endif
in vec3 vColor;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
in vec3 vShaded;
#endif

out vec4 outColor;

void main() {
#if TEXTURE
    vec4 t = texture(uTexture, vUv);
#if SHADOWS
    vec3 color = mix(vShaded, vColor, texture(uShadowMap, vShadow)) * t.rgb;
#else
    vec3 color = vColor * t.rgb;
#endif
#if EMISSION_MAP
    vec3 emission = uEmission * texture(uEmissionMap, vUv).rgb;
#else
    vec3 emission = uEmission;
#endif
    outColor = vec4(mix(uFogColor, color + uColorAdd + emission, vVisible), uColor.a * t.a);
#elif SHADOWS
    // One filtered tap (it blends four comparisons): the edge is softened
    // over a texel.
    outColor = vec4(mix(vShaded, vColor, texture(uShadowMap, vShadow)), uColor.a);
#else
    outColor = vec4(vColor, uColor.a);
#endif
}
)";

const char* const GlShaders::kShadowVertex = R"(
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

const char* const GlShaders::kShadowFragment = R"(
precision mediump float;
void main() {}
)";

// The sky is a grid over the screen coloured per vertex: its gradient is
// smooth enough for that, and the pixels behind the track cost nothing.
const char* const GlShaders::kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;  // -1..1 across the screen
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    vec4 far = uInvViewProj * vec4(aPosition, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    float t = clamp(up * 1.6, 0.0, 1.0);
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, t * (2.0 - t)) : mix(uHorizon, uBelow, clamp(-up * 3.0, 0.0, 1.0));
    // A soft glow around the sun.
    float sun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(sun, 24.0) * 0.15);
    vColor = color;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const GlShaders::kSkyFragment = R"(
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// The sky from a panorama, looked up where the grid's vertices are: a pixel
// only reads the texture and mixes in the fog, which software renderers can
// afford over the sky's large share of the screen. The coordinates are
// worked out per vertex (equirectangular, as SurfaceUv.h says) with the
// azimuth measured from the camera's heading, so the picture's seam falls
// behind the camera and never inside a triangle; the sampler's repeat wraps
// them back. One level of the texture only: the panorama is magnified on any
// screen. Toward the horizon it fades into the fog colour, where the fogged
// track ends (SkyHaze). Cameras looking straight up or down are not served:
// the azimuth turns too fast there for the grid.
const char* const GlShaders::kSkyPanoramaVertex = R"(
layout(location = 0) in vec2 aPosition;  // -1..1 across the screen
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform float uHeading;  // the camera's azimuth, radians
uniform float uHaze;     // 1 with fog, 0 without
out highp vec2 vUv;
out float vHaze;
const float kPi = 3.14159265;
void main() {
    vec4 far = uInvViewProj * vec4(aPosition, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uEye);
    float fromHeading = mod(atan(d.x, d.z) - uHeading + kPi, 2.0 * kPi) - kPi;
    vUv = vec2(0.5 + (uHeading + fromHeading) * (0.5 / kPi), acos(clamp(d.y, -1.0, 1.0)) * (1.0 / kPi));
    float t = 1.0 - (d.y >= 0.0 ? clamp(d.y * 4.0, 0.0, 1.0) : clamp((-d.y - 0.05) * 3.3, 0.0, 1.0));
    vHaze = t * t * uHaze;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const GlShaders::kSkyPanoramaFragment = R"(
precision mediump float;
in highp vec2 vUv;
in float vHaze;
uniform sampler2D uPanorama;
uniform vec3 uTint;
uniform vec3 uFogColor;
out vec4 outColor;
void main() { outColor = vec4(mix(textureLod(uPanorama, vUv, 0.0).rgb * uTint, uFogColor, vHaze), 1.0); }
)";

// Interface, text and particles. One program per MODE (0 image, 1 text,
// 2 particle, 3 sprite shadow, 4 flat image) and TEXTURE, for the same
// reason as the surface variants. Images are rounded boxes measured in the fragment
// shader: the signed distance to the box's edge, in local units, turned into
// screen pixels by how fast the local point moves across the screen, gives
// an antialiased edge at any scale and on world-space canvases too.
const char* const GlShaders::kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aStyle;
layout(location = 6) in vec4 aOutline;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
// What is the same over a whole image or glyph is not interpolated: a
// software renderer would pay for it on every pixel.
#if MODE == 0 || MODE == 3
out vec2 vLocal;
flat out vec4 vBox;
#endif
#if MODE != 4
flat out vec4 vStyle;
#endif
#if MODE == 0 || MODE == 1
flat out vec4 vOutline;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#if MODE == 0 || MODE == 3
    vLocal = aShape.xy;
    vBox = vec4(aShape.zw, aStyle.xy);
#endif
#if MODE != 4
    vStyle = aStyle;
#endif
#if MODE == 0 || MODE == 1
    vOutline = aOutline;
#endif
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const GlShaders::kQuadFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
#if MODE == 0 || MODE == 3
in vec2 vLocal;      // the point from the box's centre
flat in vec4 vBox;   // the box's half size, corner radius, outline width
#endif
#if MODE != 4
flat in vec4 vStyle;
#endif
#if MODE == 0 || MODE == 1
flat in vec4 vOutline;
#endif
uniform sampler2D uTexture;
uniform float uTextDistance;  // atlas pixels per unit of the glyph field's value
out vec4 outColor;

void main() {
#if MODE == 1
    // Style: outline width, blur (atlas pixels), bold. The field is 0.5 on the
    // glyph's edge; bold moves the edge out, the outline grows around it.
    float dist = (texture(uTexture, vUv).r - 0.5) * uTextDistance + vStyle.z * 0.7;
    float aa = max(fwidth(dist) * 0.7, 0.1);
    float blur = max(vStyle.y, aa);
    float fill = smoothstep(-aa, aa, dist);
    float cover = smoothstep(-blur, blur, dist + vStyle.x);
    vec4 c = mix(vOutline, vColor, fill);
    outColor = vec4(c.rgb, c.a * cover);
#elif MODE == 4
    // Square and plain: no edge to measure, the cheapest way over a full screen.
    vec4 c = vColor;
#if TEXTURE
    c *= texture(uTexture, vUv);
#endif
    outColor = c;
#elif MODE == 2
    vec4 c = vColor;
#if TEXTURE
    c *= texture(uTexture, vUv);
#else
    // Style x: the spot (0 soft, 1 disc, 2 star, 3 paper strip), in a
    // square from -1 to 1 with +y up.
    vec2 p = vec2(vUv.x * 2.0 - 1.0, 1.0 - vUv.y * 2.0);
    float a;
    if (vStyle.x < 0.5) {
        a = clamp(1.0 - length(p), 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    } else {
        float d;
        if (vStyle.x < 1.5) {
            d = length(p) - 0.9;
        } else if (vStyle.x < 2.5) {
            // Folded into one spike by mirroring across the star's axes,
            // then the distance to that spike's outer edge.
            const vec2 k1 = vec2(0.809017, -0.587785);
            const vec2 k2 = vec2(-0.809017, -0.587785);
            vec2 q = vec2(abs(p.x), p.y);
            q -= 2.0 * max(dot(k1, q), 0.0) * k1;
            q -= 2.0 * max(dot(k2, q), 0.0) * k2;
            q.x = abs(q.x);
            q.y -= 0.95;
            vec2 ba = 0.42 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
            float h = clamp(dot(q, ba) / dot(ba, ba), 0.0, 0.95);
            d = length(q - ba * h) * sign(q.y * ba.x - q.x * ba.y);
        } else {
            vec2 q = abs(p) - vec2(0.9, 0.5);
            d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
        }
        float aa = max(fwidth(d), 1e-4);
        a = clamp(0.5 - d / aa, 0.0, 1.0);
    }
    c.a *= a;
#endif
    outColor = c;
#else
    // The rounded box's signed distance (negative inside), in local units,
    // and how many of them one pixel spans.
    vec2 q = abs(vLocal) - vBox.xy + vBox.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vBox.z;
    vec2 w = fwidth(vLocal);
    float unit = max(0.5 * (w.x + w.y), 1e-6);
    // Style z: how wide the edge fades (shadows), one pixel at least.
    float t = clamp(0.5 - d / max(vStyle.z, unit), 0.0, 1.0);
    float cover = t * t * (3.0 - 2.0 * t);
    vec4 c = vColor;
#if MODE == 3
    // The silhouette, read from a level as coarse as the softness asks (style w, in texture widths).
    vec2 texels = vec2(textureSize(uTexture, 0));
    vec2 dx = dFdx(vUv) * texels, dy = dFdy(vUv) * texels;
    float footprint = log2(max(max(length(dx), length(dy)), 1e-6));
    float lod = max(footprint, log2(max(vStyle.w * texels.x, 1.0)));
    c.a *= textureLod(uTexture, vUv, lod).a;
#else
#if TEXTURE
    c *= texture(uTexture, vUv);
#endif
    // The outline lies inside the edge.
    float inner = clamp(0.5 - (d + vBox.w) / unit, 0.0, 1.0);
    c = mix(vOutline, c, mix(1.0, inner, step(1e-4, vBox.w)));
#endif
    outColor = vec4(c.rgb, c.a * cover);
#endif
}
)";

std::string GlShaders::Source(const char* body, const SurfaceVariantKey& key) {
    std::string out = "#version 300 es\n";
    const auto define = [&](const char* name, bool on) { out += std::string("#define ") + name + (on ? " 1\n" : " 0\n"); };
    define("LIT", key.lit);
    define("TEXTURE", key.texture);
    define("SHADOWS", key.shadows);
    define("EMISSION_MAP", key.texture && key.emissionMap);
    define("WORLD_UV", key.texture && key.worldUv);
    return out + body;
}

int SurfaceVariantKey::Index() const {
    if (!texture) return (lit ? 1 : 0) | (shadows ? 4 : 0);  // the last two switch nothing then
    return (lit ? 1 : 0) | 2 | (shadows ? 4 : 0) | (emissionMap ? 8 : 0) | (worldUv ? 16 : 0);
}

std::string GlShaders::QuadSource(const char* body, int mode, bool texture) {
    return "#version 300 es\n#define MODE " + std::to_string(mode) + "\n#define TEXTURE " + (texture ? "1" : "0") +
           "\n" + body;
}

}  // namespace engine
