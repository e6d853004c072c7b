// The engine's demo scenes render headless into pictures that show something.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ProgramRun.h"
#include "engine/render/Image.h"

#ifdef MENDORA_ENGINE_DEMOS
namespace {

TEST(EngineDemosTest, EachDemoWritesAPictureWithContent) {
    if (!std::filesystem::exists(std::string(MENDORA_BUILT_ASSETS) + "/Picture/Role0.ExportJson"))
        GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    // Each path stands in single quotes so the shell keeps a space in it as part of the word. Both
    // output streams go into list.txt, which is what the assertion below prints when the demos
    // exit with anything but 0.
    std::string command = std::string("'") + MENDORA_ENGINE_DEMOS + "' --assets '" + MENDORA_BUILT_ASSETS +
                          "' '" + p.path("out") + "' >'" + p.path("list.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ProgramRun::read(p.path("list.txt"));
    struct Picture {
        const char* name;
        int width, height;
    };
    for (const auto& [name, width, height] : {Picture{"easing", 640, 960}, Picture{"action-trails", 640, 960},
                                              Picture{"armature", 640, 960}, Picture{"nodes", 480, 640}}) {
        engine::Image image;
        // A picture that does not load ends the whole test here, since its size and pixels would
        // mean nothing.
        ASSERT_TRUE(image.initWithImageFile(p.path(std::string("out/") + name + ".png"))) << name;
        EXPECT_EQ(image.getWidth(), width) << name;
        EXPECT_EQ(image.getHeight(), height) << name;
        // Every seventh pixel each way is enough: 640 x 960 gives 92 x 138 = 12696 samples, 480 x
        // 640 gives 69 x 92 = 6348.
        std::set<uint32_t> colours;
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7) colours.insert(image.getPixel(x, y));
        EXPECT_GT(colours.size(), 16u) << name << " is (nearly) blank";
    }
}

}  // namespace
#endif
