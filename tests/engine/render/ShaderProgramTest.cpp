// Bad shaders fall back to the default program; program states bind their
// own uniforms and extra textures.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::rectQuad;

// Samples the second texture wherever the first one is opaque, scaled by u_gain.
constexpr const char* kSecondTextureFragment = R"(
precision mediump float;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform float u_gain;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture1, v_texCoord) * texture2D(u_texture0, v_texCoord).a * u_gain;
}
)";

// Fails to compile because `nope` is never declared; the vertex source below fails on a missing
// operand.
constexpr const char* kBrokenFragment = "precision mediump float; void main() { gl_FragColor = nope; }";
constexpr const char* kBrokenVertex =
    "attribute vec4 a_position; void main() { gl_Position = a_position * ; }";
// Compiles, but reads a varying the vertex shader never writes: fails to link.
constexpr const char* kUnlinkableFragment = R"(
precision mediump float;
varying vec3 v_missing;
void main() { gl_FragColor = vec4(v_missing, 1.0); }
)";

// Writes shader files into a fresh folder and adds it to the search path, so the tests can load
// them by bare name. The context is declared first and so outlives the other members.
class ShaderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        dir = testing::freshDir("shaders");
        FileUtils::getInstance()->addSearchPath(dir, true);
    }
    // Drops the shared instance together with its search path, so the next test does not look in
    // this folder.
    void TearDown() override { FileUtils::destroyInstance(); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // program is loaded from it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + name) << text; }

    GLTestContext gl;
    std::string dir;
};

TEST_F(ShaderProgramTest, BadShaderFallsBackAndTheLogNamesTheFile) {
    // The good pair is written from the built-in sources, so in each case below only the other
    // file can be at fault.
    write("good.vsh", ShaderCache::vertexSource());
    write("good.fsh", ShaderCache::fragmentSource(DefaultProgram::TextureColor));
    write("broken.fsh", kBrokenFragment);
    write("broken.vsh", kBrokenVertex);
    write("unlinkable.fsh", kUnlinkableFragment);
    write("empty.fsh", "");
    struct Case {
        const char* vsh;
        const char* fsh;
        const char* named;
    };
    // The third column is the file the log has to name. The unlinkable shader compiles and fails
    // only when the two stages are joined, yet its name is still expected; missing.fsh is never
    // written.
    const Case cases[] = {
        {"good.vsh", "broken.fsh", "broken.fsh"},         {"broken.vsh", "good.fsh", "broken.vsh"},
        {"good.vsh", "unlinkable.fsh", "unlinkable.fsh"}, {"good.vsh", "missing.fsh", "missing.fsh"},
        {"good.vsh", "empty.fsh", "empty.fsh"},
    };
    Texture2D* red = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B(255, 0, 0, 255)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsh);
        testing::LogCapture log;
        ShaderProgram* program = ShaderProgram::createWithFilenames(c.vsh, c.fsh);
        // A bad shader still gives a usable program, so callers learn of the failure from
        // isFallback and not from a null pointer.
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isFallback());
        EXPECT_TRUE(log.has({"ShaderProgram", c.named}));

        // The fallback draws the texture as the default program would.
        gl.beginFrame(Color4F(0, 0, 0, 1));
        DrawState state;
        state.texture = red;
        state.programState = ProgramState::create(program);
        gl.renderer().drawQuad(rectQuad(0, 0, 64, 64), Mat4::identity(), state);
        gl.endFrame();
        EXPECT_COLOR_NEAR(gl.pixel(32, 32), Color4B(255, 0, 0, 255));
    }

    // Shows that the good pair works together, so the fallbacks above came from the bad file in
    // each case.
    ShaderProgram* good = ShaderProgram::createWithFilenames("good.vsh", "good.fsh");
    ASSERT_NE(good, nullptr);
    EXPECT_FALSE(good->isFallback());
}

TEST_F(ShaderProgramTest, ProgramStateBindsASecondTextureAndUniforms) {
    ShaderProgram* program = ShaderProgram::createWithSources(ShaderCache::vertexSource(),
                                                              kSecondTextureFragment, "second texture");
    ASSERT_NE(program, nullptr);
    ASSERT_FALSE(program->isFallback());

    // Base: opaque on the left half, transparent on the right half.
    Image base = testing::solidImage(2, 1, Color4B::WHITE);
    // Four bytes a pixel, so byte 7 is the alpha of the second one. Its colour stays white, and
    // the shader reads only the alpha.
    base.getData()[7] = 0;
    Texture2D* baseTexture = Texture2D::createWithImage(base);
    // Keeps a hard edge between the two texels at x = 32, half-way across the 64 pixel quad.
    baseTexture->setFilter(TextureFilter::Nearest);
    Texture2D* green = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B(0, 255, 0, 255)));

    ProgramState* full = ProgramState::create(program);
    // Only the extra texture is set by name here; the first one, u_texture0, comes from the
    // texture in the draw state.
    full->setUniformTexture("u_texture1", green);
    full->setUniformFloat("u_gain", 1.0f);
    full->setUniformFloat("u_unused", 3.0f);  // accepted and ignored
    EXPECT_EQ(full->getUniformTexture("u_texture1"), green);

    gl.beginFrame(Color4F(0, 0, 0, 1));
    DrawState state;
    state.texture = baseTexture;
    // The draw state points at the program state, so both quads below refer to the same object
    // even though its gain changes between them.
    state.programState = full;
    gl.renderer().drawQuad(rectQuad(0, 0, 64, 32), Mat4::identity(), state);
    // The same state with a new gain: the first quad keeps the gain it was drawn with.
    full->setUniformFloat("u_gain", 0.5f);
    // Moved up by 32, this quad covers y 32..64 and is probed at y = 48, clear of the first one.
    gl.renderer().drawQuad(rectQuad(0, 0, 64, 32), Mat4::translation(0, 32), state);
    gl.endFrame();
    gl.saveFrame("ShaderProgramTest_second_texture");

    EXPECT_COLOR_NEAR(gl.pixel(10, 16), Color4B(0, 255, 0, 255));
    // The base alpha is 0 here, so the shader gives all zeros and the black clear shows through.
    EXPECT_COLOR_NEAR(gl.pixel(54, 16), Color4B(0, 0, 0, 255));
    // A gain of 0.5 halves colour and alpha alike: green is about 128, and alpha is 0.5 + 0.5 * 1,
    // which is full again over the opaque clear.
    EXPECT_COLOR_NEAR(gl.pixel(10, 48), Color4B(0, 128, 0, 255));
}

}  // namespace
}  // namespace engine
