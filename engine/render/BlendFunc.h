// How a drawn colour combines with what is already in the target.
#pragma once

#include <cstdint>

namespace engine {

/// GL blend factors, spelled out so callers need no GL header.
namespace blend {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcColor = 0x0300;
inline constexpr uint32_t kOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kDstAlpha = 0x0304;
inline constexpr uint32_t kOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kDstColor = 0x0306;
inline constexpr uint32_t kOneMinusDstColor = 0x0307;
}  // namespace blend

/// A (source factor, destination factor) pair. Textures and vertex colours
/// are premultiplied, so kAlphaPremultiplied is the normal one.
struct BlendFunc {
    uint32_t src = blend::kOne;
    uint32_t dst = blend::kOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;
    /// True for (ONE, ZERO): blending is switched off for such draws.
    constexpr bool isDisabled() const { return src == blend::kOne && dst == blend::kZero; }

    static const BlendFunc kAlphaPremultiplied;
    static const BlendFunc kAlphaNonPremultiplied;
    static const BlendFunc kAdditive;
    static const BlendFunc kDisable;
};

inline constexpr BlendFunc BlendFunc::kAlphaPremultiplied{blend::kOne, blend::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::kAlphaNonPremultiplied{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::kAdditive{blend::kSrcAlpha, blend::kOne};
inline constexpr BlendFunc BlendFunc::kDisable{blend::kOne, blend::kZero};

}  // namespace engine
