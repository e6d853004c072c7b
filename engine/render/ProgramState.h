// A program plus the values of its own uniforms and extra textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// What a node draws with when it does not use the default program. Values
/// are kept by name and sent each time the renderer draws a batch with this
/// state. A uniform the program lacks is accepted and ignored, so one state
/// can serve shaders that use only part of it. Extra textures are bound to
/// units 1, 2, ... in the order their sampler names were first set.
/// Changing a value while draws with this state are queued flushes them
/// first, so every draw sees the values it was issued with.
class ProgramState : public Ref {
public:
    /// Autoreleased; the state retains the program. Null program: null.
    static ProgramState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, Vec2 value);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    /// Binds `texture` (retained; null unbinds) to the sampler `name`, e.g. "u_texture1".
    void setUniformTexture(const std::string& name, Texture2D* texture);
    /// The texture bound to a sampler name; null when none.
    Texture2D* getUniformTexture(const std::string& name) const;

    /// Sends every value to the program, which must be in use; binds the
    /// extra textures and leaves unit 0 active. Used by the renderer.
    void apply() const;

protected:
    ProgramState() = default;
    ~ProgramState() override = default;

private:
    enum class Kind : uint8_t { Float, Vec2, Vec4, Mat4, Texture };
    struct Uniform {
        std::string name;
        int location = -1;
        Kind kind = Kind::Float;
        float values[16] = {};
        RefPtr<Texture2D> texture;
        int unit = 0;
    };
    Uniform& slot(const std::string& name, Kind kind);

    RefPtr<ShaderProgram> program_;
    std::vector<Uniform> uniforms_;
    int nextUnit_ = 1;
};

}  // namespace engine
