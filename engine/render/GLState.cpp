/*
 * Remembers the active unit, the texture on each unit and the program in use, so that repeated
 * calls can be skipped. Every method works on one shared record fetched through bindings(), which
 * wipes it first if the live context generation has moved on. The record has no lock, so calls
 * belong on the thread that owns the GL context.
 */
#include "engine/render/GLState.h"

#include <GLES2/gl2.h>

#include "engine/platform/GLContext.h"

namespace engine {

namespace {

// Unknown bindings are held as this, which never equals a real name.
constexpr uint32_t kUnknown = 0xffffffffu;

struct Bindings {
    uint32_t generation = 0;
    int activeUnit = -1;
    uint32_t textures[GLState::kMaxUnits];
    uint32_t program = kUnknown;

    Bindings() { reset(0); }
    void reset(uint32_t gen) {
        generation = gen;
        activeUnit = -1;
        for (uint32_t& t : textures) t = kUnknown;
        program = kUnknown;
    }
};

Bindings& bindings() {
    static Bindings b;
    // A new context starts with nothing known.
    uint32_t gen = GLContext::liveGeneration();
    if (b.generation != gen) b.reset(gen);
    return b;
}

}  // namespace

void GLState::activeTexture(int unit) {
    Bindings& b = bindings();
    if (b.activeUnit == unit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    b.activeUnit = unit;
}

void GLState::bindTexture(int unit, uint32_t name) {
    Bindings& b = bindings();
    // Needed even when the texture is already bound, because callers rely on this unit being
    // active afterwards.
    activeTexture(unit);
    // Units outside 0 to 7 have no slot to compare with, so they are bound each time.
    if (unit >= 0 && unit < kMaxUnits && b.textures[unit] == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    if (unit >= 0 && unit < kMaxUnits) b.textures[unit] = name;
}

void GLState::useProgram(uint32_t program) {
    Bindings& b = bindings();
    if (b.program == program) return;
    glUseProgram(program);
    b.program = program;
}

void GLState::textureDeleted(uint32_t name) {
    Bindings& b = bindings();
    for (uint32_t& t : b.textures)
        if (t == name) t = kUnknown;
}

void GLState::programDeleted(uint32_t program) {
    Bindings& b = bindings();
    if (b.program == program) b.program = kUnknown;
}

void GLState::invalidate() { bindings().reset(GLContext::liveGeneration()); }

}  // namespace engine
