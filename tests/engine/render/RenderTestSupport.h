// Helpers the render tests share: captured log lines, a fresh folder and
// a rectangle to draw.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"
#include "support/LogCapture.h"

namespace engine::testing {

using engine::testing::LogCapture;

/// A rectangle of `w` x `h` at (x, y) in one vertex colour, mapping the
/// whole texture with its top row (v = 0) at the top.
inline Quad rectQuad(float x, float y, float w, float h, Color4B color = Color4B::WHITE) {
    Quad q;
    q.bl = {x, y, 0, color, 0, 1};
    q.br = {x + w, y, 0, color, 1, 1};
    q.tl = {x, y + h, 0, color, 0, 0};
    q.tr = {x + w, y + h, 0, color, 1, 0};
    return q;
}

/// A 2 x 2 picture in straight alpha, row 0 at the top: red, green / blue,
/// half-transparent white.
inline Image quadrantImage() {
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    Image image;
    image.initWithRawData(pixels, 2, 2, false);
    return image;
}

/// An empty folder of its own under the test temp dir, with a trailing slash.
/// The process id keeps test cases that CTest runs at once apart.
inline std::string freshDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace engine::testing
