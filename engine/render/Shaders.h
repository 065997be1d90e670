#pragma once
// Shader bodies (no version line; see ShaderProgram). Attribute locations:
// 0 position, 1 normal, 2 uv, 3 colour. The lit shader draws up to
// kMaxInstances copies of a mesh at once; each instance's model matrix and
// normal matrix are 7 vec4 (columns) in uInstances.
namespace engine::shaders {

// The size of the lit shader's uInstances array, in instances; 32 keeps it
// inside the 256 vertex uniform vectors every GLES 3 device has.
inline constexpr int kMaxInstances = 32;
inline constexpr int kInstanceVectors = 7;

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec4 uInstances[32 * 7];
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // m along the normal, against shadow acne
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out highp vec4 vShadow;
void main() {
    int i = gl_InstanceID * 7;
    mat4 model = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uInstances[i + 4].xyz, uInstances[i + 5].xyz, uInstances[i + 6].xyz) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
#ifdef SHADOWED
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadow = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
#else
    vShadow = vec4(0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Built in variants (see LitVariant): a software rasteriser runs both sides of
// every branch on each pixel, so what a surface does not need is left out of
// its program rather than switched off by a uniform. LIT: lit by the sun;
// TEXTURED: samples uTexture; SHADOWED: looks the sun's shadow map up;
// FOG_MODE 1 linear, 2 exp, 3 exp2 (0 or undefined: no fog).
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec4 uFog;  // y: density, z: start, w: end
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadow;  // y: a texel of the map, z and w: fade from and to (m)
in highp vec4 vShadow;
out vec4 fragColor;
#ifdef SHADOWED
// How much of the sun reaches this point: four filtered looks round it.
float sunVisibility(float d) {
    highp vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadow.y * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z));
    float fade = clamp((d - uShadow.z) / max(uShadow.w - uShadow.z, 0.001), 0.0, 1.0);
    return mix(s * 0.25, 1.0, fade);
}
#endif
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
#else
    vec4 c = uColor * vColor;
#endif
#if defined(SHADOWED) || FOG_MODE > 0
    float d = length(vWorld - uCameraPosition);
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#ifdef SHADOWED
    diffuse *= sunVisibility(d);
#endif
    c.rgb *= uAmbient + uLightColor * diffuse;
#endif
#if FOG_MODE == 1
    float keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
    float keep = exp(-uFog.y * d);
#elif FOG_MODE == 3
    float keep = exp(-(uFog.y * d) * (uFog.y * d));
#endif
#if FOG_MODE > 0
    c.rgb = mix(uFogColor.rgb, c.rgb, keep);
#endif
    fragColor = c;
}
)";

inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A triangle covering the screen; the sky works out each pixel's view direction.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // where the sunlight travels; zero: no sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 nearP = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    // The sun: a bright disc, a tight halo and a wide glow warming the sky round it.
    float toSun = max(dot(dir, -uSunDirection), 0.0);
    float disc = smoothstep(0.99955, 0.99975, toSun);
    float glow = pow(toSun, 600.0) * 0.8 + pow(toSun, 12.0) * 0.18;
    c = mix(c, uSunColor, clamp(disc + glow, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kGradeFragment = R"(
in vec2 vNdc;
uniform sampler2D uTexture;
uniform float uSaturation;
uniform vec3 uLevels;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vNdc * 0.5 + 0.5);
    // The channel curves first (straight lines from 0 to each level), then the saturation.
    vec3 curved = min(c.rgb * uLevels, vec3(1.0));
    float luma = dot(curved, vec3(0.2126, 0.7152, 0.0722));
    fragColor = vec4(mix(vec3(luma), curved, uSaturation), c.a);
}
)";

}  // namespace engine::shaders
