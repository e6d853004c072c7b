// A headless GL context for node tests, with the caches the nodes fill
// emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "support/GLTestContext.h"

namespace engine::testing {

class NodesGLTest : public ::testing::Test {
protected:
    explicit NodesGLTest(int width = 64, int height = 64) : gl_(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(gl_.ok()) << "no headless GL context";
        SpriteFrameCache::destroyInstance();
        FontAtlas::purgeCache();
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        FontAtlas::purgeCache();
    }

    /// Draws `node` alone in a frame cleared to `clear` and keeps the frame open for reading.
    void drawFrame(Node* node, const Color4F& clear = Color4F(0, 0, 0, 1)) {
        gl_.beginFrame(clear);
        node->visit(gl_.renderer(), gl_.renderer().getMatrix(), Node::kFlagTransformDirty);
        gl_.renderer().flush();
    }

    Color4B pixel(int x, int y) { return gl_.pixel(x, y); }

    GLTestContext gl_;
};

}  // namespace engine::testing
