/*
 * Stores uniform values by name and sends them to the program in one go. Each setter goes through
 * slot(), which flushes draws that still need the old values, then finds or adds the entry to
 * write. apply() later walks the entries in the order they were first set and needs the program to
 * be in use already, since GL sends uniforms to the current program.
 */
#include "engine/render/ProgramState.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/render/GLState.h"
#include "engine/render/Renderer.h"

namespace engine {

ProgramState* ProgramState::create(ShaderProgram* program) {
    if (!program) return nullptr;
    auto* state = new ProgramState();
    state->program_ = program;
    state->autorelease();
    return state;
}

// The flush is requested on every set, even when the value turns out the same. The returned
// reference points into a vector, so it must be used before another new name is added.
ProgramState::Uniform& ProgramState::slot(const std::string& name, Kind kind) {
    // Draws already queued with this state must see the old values.
    if (Renderer* renderer = Renderer::current()) renderer->programStateChanging(this);
    for (Uniform& u : uniforms_) {
        if (u.name == name) {
            // An entry that stops being a texture lets go of its reference here.
            if (u.kind != kind && u.kind == Kind::Texture) u.texture = nullptr;
            // Units are handed out once and not reused: samplers A and B get 1 and 2, and if A
            // becomes a float and then a texture again it gets 3.
            if (kind == Kind::Texture && u.kind != Kind::Texture) u.unit = nextUnit_++;
            u.kind = kind;
            return u;
        }
    }
    Uniform& u = uniforms_.emplace_back();
    u.name = name;
    u.kind = kind;
    u.location = program_->getUniformLocation(name);
    if (kind == Kind::Texture) u.unit = nextUnit_++;
    return u;
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, Kind::Float).values[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, Vec2 value) {
    Uniform& u = slot(name, Kind::Vec2);
    u.values[0] = value.x;
    u.values[1] = value.y;
}

void ProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
    Uniform& u = slot(name, Kind::Vec4);
    u.values[0] = value.r;
    u.values[1] = value.g;
    u.values[2] = value.b;
    u.values[3] = value.a;
}

void ProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    std::memcpy(slot(name, Kind::Mat4).values, value.m.data(), sizeof(float) * 16);
}

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    slot(name, Kind::Texture).texture = texture;
}

Texture2D* ProgramState::getUniformTexture(const std::string& name) const {
    for (const Uniform& u : uniforms_)
        if (u.name == name && u.kind == Kind::Texture) return u.texture.get();
    return nullptr;
}

void ProgramState::apply() const {
    bool boundExtra = false;
    for (const Uniform& u : uniforms_) {
        // The program has no such uniform; the value stays stored but is not sent.
        if (u.location < 0) continue;
        switch (u.kind) {
            case Kind::Float:
                glUniform1f(u.location, u.values[0]);
                break;
            case Kind::Vec2:
                glUniform2fv(u.location, 1, u.values);
                break;
            case Kind::Vec4:
                glUniform4fv(u.location, 1, u.values);
                break;
            case Kind::Mat4:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values);
                break;
            case Kind::Texture:
                // With kMaxUnits at 8, extra textures can use units 1 to 7; later ones are left
                // out.
                if (u.unit >= GLState::kMaxUnits) break;
                GLState::bindTexture(u.unit, u.texture ? u.texture->getName() : 0);
                glUniform1i(u.location, u.unit);
                boundExtra = true;
                break;
        }
    }
    if (boundExtra) GLState::activeTexture(0);
}

}  // namespace engine
