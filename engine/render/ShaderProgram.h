// A linked GLSL ES 1.00 program with the engine's attribute layout.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

/// Vertex attributes are bound before linking to fixed slots: a_position
/// (vec4, slot 0), a_color (vec4, normalised bytes, slot 1), a_texCoord
/// (vec2, slot 2). The renderer sets u_mvp (the projection of the current
/// target; vertices arrive already in world space) and u_texture0 (unit 0).
class ShaderProgram : public Ref {
public:
    static constexpr int kAttribPosition = 0;
    static constexpr int kAttribColor = 1;
    static constexpr int kAttribTexCoord = 2;

    /// Builds a program from two shader files (asset names resolved through
    /// FileUtils). A missing file or a compile or link error is logged with
    /// the file name and GL's message, and the default textured program is
    /// returned instead (isFallback() true), so a bad shader never blanks
    /// the screen. Autoreleased; null only without a GL context.
    static ShaderProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    /// The same from sources; `name` stands for the files in log lines.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource, const std::string& name);

    uint32_t getProgram() const { return program_; }
    /// What the program was built from ("a.vsh + a.fsh", or the given name).
    const std::string& getName() const { return name_; }
    /// True for a default program handed out in place of a failed one.
    bool isFallback() const { return fallback_; }

    /// Location of a uniform, -1 when the program has none by that name.
    /// Looked up once per name and remembered.
    int getUniformLocation(const std::string& name) const;
    int getMvpLocation() const { return mvpLocation_; }
    int getTexture0Location() const { return texture0Location_; }

protected:
    ShaderProgram() = default;
    ~ShaderProgram() override;

private:
    friend class ShaderCache;
    friend class Renderer;
    /// A copy of the default textured program standing in for `name`.
    static ShaderProgram* fallback(const std::string& name);
    /// Compiles and links; false (logged) on failure, leaving no GL objects.
    bool build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);

    uint32_t program_ = 0;
    uint32_t contextGeneration_ = 0;
    int mvpLocation_ = -1;
    int texture0Location_ = -1;
    bool fallback_ = false;
    // The renderer's projection stamp last loaded into u_mvp.
    uint64_t mvpStamp_ = 0;
    std::string name_;
    mutable std::unordered_map<std::string, int> uniformLocations_;
};

}  // namespace engine
