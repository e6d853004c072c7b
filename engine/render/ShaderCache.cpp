/*
 * Hands out the built-in shader programs, building each on first request and keeping it in a slot
 * picked by its enum value. A request first drops a program left from an earlier GL context, then
 * returns the slot's program or builds a new one from the sources below. All four programs share
 * one vertex shader and differ only in the fragment stage.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"

namespace engine {

namespace {

ShaderCache* gInstance = nullptr;

constexpr const char* kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Full precision where the fragment stage has it. It is also the cheaper
// choice on a software rasterizer: on llvmpipe the textured program ran about
// a tenth slower per pixel with medium-precision varyings and arithmetic.
#define ENGINE_FRAGMENT_PRECISION         \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n"            \
    "#else\n"                             \
    "precision mediump float;\n"          \
    "#endif\n"

constexpr const char* kTextureColor = ENGINE_FRAGMENT_PRECISION R"(
uniform sampler2D u_texture0;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture0, v_texCoord);
}
)";

constexpr const char* kColor = ENGINE_FRAGMENT_PRECISION R"(
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

constexpr const char* kAlphaTest = ENGINE_FRAGMENT_PRECISION R"(
uniform sampler2D u_texture0;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(u_texture0, v_texCoord);
    if (texel.a <= u_alphaThreshold) discard;
    gl_FragColor = v_color * texel;
}
)";

constexpr const char* kTexture = ENGINE_FRAGMENT_PRECISION R"(
uniform sampler2D u_texture0;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture0, v_texCoord);
}
)";

// Indexed by DefaultProgram, like kFragments and programs_, so all three must keep the enum's
// order: AlphaTest is 2 and picks the third entry of each.
constexpr const char* kNames[] = {"default texture-colour program", "default colour program",
                                  "default alpha-test program", "default texture program"};
constexpr const char* kFragments[] = {kTextureColor, kColor, kAlphaTest, kTexture};

}  // namespace

const char* ShaderCache::vertexSource() { return kVertex; }

const char* ShaderCache::fragmentSource(DefaultProgram which) {
    return kFragments[static_cast<size_t>(which)];
}

ShaderCache* ShaderCache::getInstance() {
    if (!gInstance) gInstance = new ShaderCache();
    return gInstance;
}

void ShaderCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

ShaderProgram* ShaderCache::get(DefaultProgram which) {
    auto index = static_cast<size_t>(which);
    RefPtr<ShaderProgram>& slot = programs_[index];
    // Programs of a context that is gone are rebuilt in the current one.
    if (slot && slot->contextGeneration_ != GLContext::liveGeneration()) slot = nullptr;
    if (slot) return slot.get();
    // Generation 0 means no live context. Asking after the staleness test means a program from a
    // lost context is released rather than returned.
    if (GLContext::liveGeneration() == 0) return nullptr;
    RefPtr<ShaderProgram> program = RefPtr<ShaderProgram>::adopt(new ShaderProgram());
    if (!program->build(kVertex, kFragments[index], kNames[index])) {
        log("ShaderCache: the %s does not build", kNames[index]);
        return nullptr;
    }
    // The slot is filled only after a successful build, so a failure leaves it null and the next
    // request tries again.
    slot = program;
    return slot.get();
}

}  // namespace engine
