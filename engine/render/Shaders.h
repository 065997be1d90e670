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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    int i = gl_InstanceID * 7;
    mat4 model = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uInstances[i + 4].xyz, uInstances[i + 5].xyz, uInstances[i + 6].xyz) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec4 uFog;  // x: mode (0 off, 1 linear, 2 exp, 3 exp2), y: density, z: start, w: end
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uColor * vColor;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uFog.x > 0.5) {
        float d = length(vWorld - uCameraPosition);
        float keep;
        if (uFog.x < 1.5) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);
        else if (uFog.x < 2.5) keep = exp(-uFog.y * d);
        else keep = exp(-(uFog.y * d) * (uFog.y * d));
        c.rgb = mix(uFogColor.rgb, c.rgb, keep);
    }
    fragColor = c;
}
)";

// The lit shader with the light worked out at each vertex: the same picture for
// flat faces under the sun (their normal is one per face) and a cheaper pixel,
// which is what a software rasteriser spends its time on. The fog stays a
// pixel's: it follows the distance, which is not linear across a face.
inline constexpr const char* kVertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec4 uInstances[32 * 7];
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    int i = gl_InstanceID * 7;
    mat4 model = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 c = uColor * aColor;
    if (uLit > 0.5) {
        vec3 n = normalize(mat3(uInstances[i + 4].xyz, uInstances[i + 5].xyz, uInstances[i + 6].xyz) * aNormal);
        c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    }
    vColor = c;
    vWorld = world.xyz;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kVertexLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec4 uFog;  // as the lit shader's
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uFog.x > 0.5) {
        float d = length(vWorld - uCameraPosition);
        float keep;
        if (uFog.x < 1.5) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);
        else if (uFog.x < 2.5) keep = exp(-uFog.y * d);
        else keep = exp(-(uFog.y * d) * (uFog.y * d));
        c.rgb = mix(uFogColor.rgb, c.rgb, keep);
    }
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
out vec4 fragColor;
void main() {
    vec4 nearP = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kGradeFragment = R"(
in vec2 vNdc;
uniform sampler2D uTexture;
uniform float uSaturation;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vNdc * 0.5 + 0.5);
    float luma = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    fragColor = vec4(mix(vec3(luma), c.rgb, uSaturation), c.a);
}
)";

}  // namespace engine::shaders
