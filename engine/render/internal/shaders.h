#pragma once
// The 3D view's shaders. GLSL that compiles as 3.30 core and, with another version line and
// default precisions, as ES 3.00 (the browser build's WebGL 2): no fixed-function state, no
// gl_FragData, integer texel fetches only. The renderer puts kVersion, then kShared, before each.
//
// Software drivers pay for every pixel, so the light is worked out per vertex wherever the art
// allows (its faces are flat): the sky's share and the sun's share of each vertex's colour. A pixel
// only looks up its shadow, adds the two, fades into the haze and goes to the display. Glass and
// water, which mirror the sky, are worked out per pixel.

namespace engine::render_internal {

// ES has no default precision for floats in fragment shaders nor for shadow samplers, and a
// phone's mediump is too coarse for world positions and the palette's colours.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersion = "#version 300 es\n"
                                        "precision highp float;\n"
                                        "precision highp int;\n"
                                        "precision highp sampler2D;\n"
                                        "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kVersion = "#version 330 core\n";
#endif

// Light and colour, for vertex and fragment shaders alike.
inline constexpr const char* kShared = R"(
uniform vec3 uEye;
uniform vec3 uSunTravel;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform float uFogDensity;

// Light is worked out in linear terms with a gamma of 2 (authored colours squared, the display
// the square root): close to the screen's 2.2 and far cheaper per pixel than powers. Identity up
// to 0.8, then a soft shoulder towards 1, so bright faces keep their hue instead of clipping.
vec3 ToDisplay(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return sqrt(min(c, 0.8) + 0.2 * over / (over + 0.2));
}
// x to the powers 8 and 64 by squaring, for the highlights of a matt and of a smooth surface.
vec2 Highlights(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x64 = x16 * x16 * x16 * x16;
    return vec2(x8, x64);
}
// How far into the haze a point `distance` metres away is: 0 clear, 1 the horizon's colour alone.
float Haze(float distance) {
    float d = distance * uFogDensity;
    return 1.0 - exp(-d * d);
}
// The sky the way `dir` looks, without the sun's disc: the gradient and the glow round the sun,
// smooth enough to work out at the corners of a coarse grid and blend in between.
vec3 SkyAround(vec3 dir) {
    float up = max(dir.y, 0.0);
    vec3 sky = mix(uHorizonColor, uSkyColor, sqrt(up));
    float toSun = max(dot(dir, -uSunTravel), 0.0);
    vec2 glow = Highlights(toSun);
    sky += vec3(1.0, 0.9, 0.7) * (glow.x * glow.x * 0.12);
    // Below the horizon the sky dims a little towards the ground's haze.
    return dir.y < 0.0 ? uHorizonColor * mix(1.0, 0.85, min(-dir.y * 4.0, 1.0)) : sky;
}
// The sun's disc alone: toSun to the 512th, bright.
vec3 SunDisc(vec3 dir) {
    float toSun = max(dot(dir, -uSunTravel), 0.0);
    float disc = Highlights(toSun).y;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    return vec3(1.0, 0.9, 0.7) * (disc * 4.0);
}
vec3 Sky(vec3 dir) {
    return dir.y < 0.0 ? SkyAround(dir) : SkyAround(dir) + SunDisc(dir);
}
// The light a surface of `albedo` at `world` facing `n` gets: from the sky and the ground around
// (`lit`) and from the sun where nothing shades it (`sun`).
void Light(vec3 world, vec3 n, vec3 albedo, float smoothness, out vec3 lit, out vec3 sun) {
    vec3 toSun = -uSunTravel;
    float diffuse = max(dot(n, toSun), 0.0);
    vec3 hemisphere = mix(uGroundColor, mix(uHorizonColor, uSkyColor, 0.5), n.y * 0.5 + 0.5);
    // Faces near the ground see less of the sky: a soft darkening at their feet sets them down.
    float grounded = mix(0.72, 1.0, clamp(world.y * 0.9, 0.0, 1.0));
    vec3 toEye = normalize(uEye - world);
    vec2 highlight = Highlights(max(dot(n, normalize(toSun + toEye)), 0.0));
    float shine = mix(highlight.x * 0.12, highlight.y * 0.8, smoothness) * smoothness * step(1e-4, diffuse);
    lit = albedo * hemisphere * (uAmbient * grounded);
    sun = (albedo * diffuse + shine) * uSunColor;
}
)";

// The shadow map, for fragment shaders.
inline constexpr const char* kShadow = R"(
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
// The share of sunlight that reaches a point, from its place in the shadow map (`light`).
float Shadow(vec4 light) {
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    if (uShadows == 0 || p.z >= 1.0) return 1.0;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0); // shadows thin out at the map's edge
    if (fade <= 0.0) return 1.0; // beyond the map: no tap to pay for
    // One filtered tap is a 2 x 2 comparison, blended: an edge a texel soft, which the texel-
    // snapped map holds still. Each further tap costs software drivers a fifth of a frame.
    return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - 0.0008)), fade);
}
)";

// Shapes: instances carry their model matrix (attributes 2-5) and colour (6) beside the unit
// mesh's position (0) and normal (1).
inline constexpr const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform int uTwoSided; // planes, seen from either side
out vec3 vWorld;
out vec3 vLit;
out vec3 vSun;
out vec4 vLight;
flat out float vAlpha;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The model is rotation x scale (never shear), so its inverse transpose divides each axis by
    // its squared length: no matrix inverse per vertex.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
             c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
    n = normalize(n);
    if (uTwoSided == 1 && dot(n, uEye - world.xyz) < 0.0) n = -n;
    Light(world.xyz, n, aColor.rgb * aColor.rgb, 0.35, vLit, vSun);
    vWorld = world.xyz;
    vAlpha = aColor.a;
    // Moving the lookup along the normal keeps lit faces free of shadow acne.
    vLight = uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kShapeFragment = R"(
in vec3 vWorld;
in vec3 vLit;
in vec3 vSun;
in vec4 vLight;
flat in float vAlpha;
out vec4 fragColor;
void main() {
    vec3 color = vLit;
    // A face turned from the sun has nothing for the shadow map to take away: no lookup.
    if (vSun.r + vSun.g + vSun.b > 1e-4) color += vSun * Shadow(vLight);
    color = mix(color, uHorizonColor, Haze(length(uEye - vWorld)));
    fragColor = vec4(ToDisplay(color), vAlpha);
}
)";

// Models: instances carry their model matrix's columns (attributes 3-6; the first column's w is
// the palette row) beside the mesh's position (0), normal (1) and material (2). Each vertex takes
// its colours from the palette: texel 2m of the row is the base colour (roughness in a), 2m + 1
// the emission (the material's kind in a: 0 plain, 1 glass, 2 water).
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aMaterial;
layout(location = 3) in vec4 aColumn0;
layout(location = 4) in vec4 aColumn1;
layout(location = 5) in vec4 aColumn2;
layout(location = 6) in vec4 aColumn3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform sampler2D uPalette;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLit;
out vec3 vSun;
out vec4 vLight;
flat out vec4 vGlow;
void main() {
    vec3 c0 = aColumn0.xyz, c1 = aColumn1.xyz, c2 = aColumn2.xyz;
    vec3 world = c0 * aPosition.x + c1 * aPosition.y + c2 * aPosition.z + aColumn3.xyz;
    vec3 n = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
             c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
    n = normalize(n);
    ivec2 texel = ivec2(int(aMaterial + 0.5) * 2, int(aColumn0.w + 0.5));
    vec4 base = texelFetch(uPalette, texel, 0);
    vGlow = texelFetch(uPalette, texel + ivec2(1, 0), 0);
    Light(world, n, base.rgb, 1.0 - base.a, vLit, vSun);
    vWorld = world;
    vNormal = n;
    vLight = uLightViewProjection * vec4(world + n * uNormalOffset, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kModelFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLit;
in vec3 vSun;
in vec4 vLight;
flat in vec4 vGlow;
uniform float uTime;
out vec4 fragColor;

// The lake's surface: two crossing swells and a ripple, in world metres, moving with time.
vec3 WaterNormal(vec2 p) {
    float t = uTime;
    vec2 g = vec2(0.8, 0.6) * cos(dot(p, vec2(0.8, 0.6)) * 0.9 + t * 1.3) * 0.09;
    g += vec2(-0.5, 0.85) * cos(dot(p, vec2(-0.5, 0.85)) * 1.7 + t * 1.9) * 0.05;
    g += vec2(0.3, -0.95) * cos(dot(p, vec2(0.3, -0.95)) * 4.1 + t * 2.7) * 0.025;
    return normalize(vec3(-g.x, 1.0, -g.y));
}

void main() {
    int kind = int(vGlow.a + 0.5);
    float shadow = (kind != 0 || vSun.r + vSun.g + vSun.b > 1e-4) ? Shadow(vLight) : 0.0;
    vec3 color = vLit + vSun * shadow;
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    if (kind != 0) {
        toEye /= max(distance, 1e-4);
        vec3 n = kind == 2 ? WaterNormal(vWorld.xz) : normalize(vNormal);
        vec3 toSun = -uSunTravel;
        float facing = 1.0 - max(dot(n, toEye), 0.0);
        float facing2 = facing * facing;
        vec3 mirror = reflect(-toEye, n);
        vec3 mirrored = Sky(mirror) * mix(0.6, 1.0, shadow);
        vec2 glint = Highlights(max(dot(mirror, toSun), 0.0));
        if (kind == 1) {
            // Glass: mostly the dark cabin behind it, the sky mirrored more towards grazing angles.
            float fresnel = 0.12 + 0.55 * facing2 * facing;
            color = mix(vLit * 0.7 + vSun * shadow * 0.35, mirrored, fresnel) + uSunColor * glint.y * shadow;
        } else {
            // Water: deep and dark looking down, the sky looking across it, the sun glinting.
            float fresnel = 0.06 + 0.9 * facing2 * facing2 * facing;
            vec3 deep = vLit * 0.6 + vSun * shadow * 0.25;
            color = mix(deep, mirrored, fresnel) + uSunColor * glint.y * glint.y * 2.5 * shadow;
        }
    }
    color += vGlow.rgb;
    color = mix(color, uHorizonColor, Haze(distance));
    fragColor = vec4(ToDisplay(color), 1.0);
}
)";

// The shadow map: depth alone.
inline constexpr const char* kShapeDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kModelDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColumn0;
layout(location = 4) in vec4 aColumn1;
layout(location = 5) in vec4 aColumn2;
layout(location = 6) in vec4 aColumn3;
uniform mat4 uLightViewProjection;
void main() {
    vec3 world = aColumn0.xyz * aPosition.x + aColumn1.xyz * aPosition.y + aColumn2.xyz * aPosition.z + aColumn3.xyz;
    gl_Position = uLightViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// The sky: a grid over the whole screen on the far plane, drawn after the opaque scene so that
// only the pixels nothing covered are drawn. Its colour is worked out at the grid's corners and
// blended across each cell, so a sky pixel costs what a blended colour costs; the sun's disc, the
// one detail too small for the grid, is a small square of its own (kSunVertex).
inline constexpr int kSkyColumns = 12;
inline constexpr int kSkyRows = 16;
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform ivec2 uSkyCells; // columns and rows of the grid
out vec3 vColor;
void main() {
    const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % uSkyCells.x, cell / uSkyCells.x) + kCorner[gl_VertexID - cell * 6];
    vec2 corner = vec2(at) / vec2(uSkyCells) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vColor = ToDisplay(SkyAround(normalize(far.xyz / far.w - uEye)));
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The sun's disc: a square round the way to the sun, on the far plane, added to the sky (four
// vertices as a strip). Its half-width is the tangent of the angle at which the disc fades out.
inline constexpr const char* kSunVertex = R"(
uniform mat4 uViewProjection;
out vec3 vDirection;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 toSun = -uSunTravel;
    vec3 side = normalize(cross(toSun, abs(toSun.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 up = cross(side, toSun);
    vDirection = toSun + (side * c.x + up * c.y) * 0.17;
    gl_Position = (uViewProjection * vec4(uEye + vDirection, 1.0)).xyww;
}
)";

inline constexpr const char* kSunFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    fragColor = vec4(dir.y < 0.0 ? vec3(0.0) : ToDisplay(SunDisc(dir)), 1.0);
}
)";

} // namespace engine::render_internal
