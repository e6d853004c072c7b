// The few GL bindings the render module changes often, remembered so that
// redundant calls are skipped. Everything in this module binds through it.
#pragma once

#include <cstdint>

namespace engine {

class GLState {
public:
    static constexpr int kMaxUnits = 8;

    /// Binds a 2-D texture on a unit (leaves that unit active).
    static void bindTexture(int unit, uint32_t name);
    static void activeTexture(int unit);
    static void useProgram(uint32_t program);
    /// Call before deleting GL names, so a recycled name is bound again.
    static void textureDeleted(uint32_t name);
    static void programDeleted(uint32_t program);
    /// Forgets what is bound, after code outside this module touched GL.
    static void invalidate();
};

}  // namespace engine
