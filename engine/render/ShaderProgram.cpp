/*
 * Compiles and links GLSL into a GL program, and falls back to the default texture-colour shaders
 * when the caller's own cannot be used. File loading ends in createWithSources(), which calls
 * build(); a missing or empty file, a compile error or a link error leads to fallback() instead.
 * The factories return autoreleased objects, or null when there is no GL context or even the
 * fallback fails to build. Each program remembers the context generation it was built in, which
 * decides whether its GL object may still be deleted.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"

namespace engine {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so 1 is an empty log just as 0 is.
    if (length <= 1) return "no message";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log("ShaderProgram: %s: %s shader does not compile: %s", name.c_str(),
            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        // The log must be read before this, since deleting the shader discards it. Returning 0 is
        // a clear failure mark because GL never names a shader 0.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Builds a separate program under the caller's name instead of sharing the cached default, so log
// messages still name the shader that was asked for. It calls build() directly, not
// createWithSources(), so a failure here ends in null and cannot loop back into another fallback.
ShaderProgram* ShaderProgram::fallback(const std::string& name) {
    auto* program = new ShaderProgram();
    if (!program->build(ShaderCache::vertexSource(),
                        ShaderCache::fragmentSource(DefaultProgram::TextureColor), name)) {
        program->release();
        return nullptr;
    }
    program->fallback_ = true;
    program->autorelease();
    return program;
}

ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile,
                                                  const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string name = vertexFile + " + " + fragmentFile;
    // Both paths are checked before either is read, so a missing file is logged differently from
    // an empty one.
    for (const std::string* file : {&vertexFile, &fragmentFile}) {
        if (files->fullPathForFilename(*file).empty()) {
            log("ShaderProgram: %s: no such shader file; drawing with the default program", file->c_str());
            return fallback(name);
        }
    }
    std::string vertexSource = files->getStringFromFile(vertexFile);
    std::string fragmentSource = files->getStringFromFile(fragmentFile);
    if (vertexSource.empty() || fragmentSource.empty()) {
        log("ShaderProgram: %s: empty shader file; drawing with the default program",
            (vertexSource.empty() ? vertexFile : fragmentFile).c_str());
        return fallback(name);
    }
    return createWithSources(vertexSource, fragmentSource, name);
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource, const std::string& name) {
    if (GLContext::liveGeneration() == 0) {
        log("ShaderProgram: %s: no GL context", name.c_str());
        return nullptr;
    }
    auto* program = new ShaderProgram();
    if (!program->build(vertexSource, fragmentSource, name)) {
        // Drops the reference held since new, which destroys the failed object; a successful one
        // passes that reference to autorelease() instead, so a caller who wants to keep the
        // program must retain it.
        program->release();
        log("ShaderProgram: %s: drawing with the default program instead", name.c_str());
        return fallback(name);
    }
    program->autorelease();
    return program;
}

bool ShaderProgram::build(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& name) {
    name_ = name;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram. Fixed
    // slots let one vertex layout serve every program; a custom vertex shader has to use these
    // attribute names to receive the data.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so neither
    // the success nor the failure path has to free them later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("ShaderProgram: %s: does not link: %s", name.c_str(), infoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    // Stored only once linking has succeeded, so a failed build leaves no GL name for the
    // destructor to delete.
    program_ = program;
    contextGeneration_ = GLContext::liveGeneration();
    mvpLocation_ = glGetUniformLocation(program, "u_mvp");
    texture0Location_ = glGetUniformLocation(program, "u_texture0");
    // Samplers default to unit 0; set it once so u_texture0 needs no care later.
    if (texture0Location_ >= 0) {
        // glUniform1i writes to the program in use, so this one has to be made current first, and
        // it stays current after build() returns.
        GLState::useProgram(program);
        glUniform1i(texture0Location_, 0);
    }
    return true;
}

int ShaderProgram::getUniformLocation(const std::string& name) const {
    if (program_ == 0) return -1;
    auto it = uniformLocations_.find(name);
    if (it != uniformLocations_.end()) return it->second;
    int location = glGetUniformLocation(program_, name.c_str());
    // A location of -1 is stored as well, so a name the program lacks is looked up in GL only
    // once. Locations do not change after linking, which keeps the stored values valid.
    uniformLocations_.emplace(name, location);
    return location;
}

ShaderProgram::~ShaderProgram() {
    // A new context may give the same number to another program, so the name is deleted only while
    // the generation it was built in is still live; otherwise it went with its context.
    if (program_ != 0 && contextGeneration_ == GLContext::liveGeneration()) {
        GLState::programDeleted(program_);
        glDeleteProgram(program_);
    }
}

}  // namespace engine
