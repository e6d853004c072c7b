// One headless GL context and renderer for a benchmark process, made on
// first use and kept until the process ends.
#pragma once

#include <memory>

#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"

namespace bench {

struct HeadlessGl {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;  // null when no context could be had

    /// The process's context of 640 x 960 pixels; `prepare` runs once, right
    /// after it was made (never without one).
    static HeadlessGl& get(void (*prepare)() = nullptr) {
        static HeadlessGl gl = [prepare] {
            HeadlessGl g;
            engine::GLContextConfig config;
            config.headless = true;
            config.width = 640;
            config.height = 960;
            g.context = engine::GLContext::create(config);
            if (!g.context) return g;
            g.renderer = std::make_unique<engine::Renderer>();
            if (prepare) prepare();
            return g;
        }();
        return gl;
    }
};

}  // namespace bench
