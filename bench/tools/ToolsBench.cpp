// One drag step of a tool held over the hand, with 10 and 200 monsters
// attached to it and none under its trigger area: the step clamps the tool
// into its move range and tests every monster. A drag step should allocate
// nothing.
//   tools_bench [ASSET_DIR] [benchmark options]
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// Default asset root; main replaces it before any benchmark runs when a directory is given.
std::string g_assets = MENDORA_BUILT_ASSETS;

// Builds a monster from in-memory JSON in which only the ID varies. The position here is a
// placeholder, since the benchmark places each widget itself.
Monster farMonster(int id) {
    std::string json = "{\"SceneID\":0,\"Type\":1,\"ID\":" + std::to_string(id) +
                       ",\"Picture\":\"null\",\"Pos\":\"{0,0}\",\"Visible\":1,\"DoneNum\":3}";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    return Monster(doc);
}

// The library may call this several times per argument while settling on an iteration count, so
// each completed call builds its own player and scene and tears them down again.
void BM_DragStep(benchmark::State& state) {
    auto* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(g_assets);
    files->addSearchPath("Config");
    AudioEngine::useSilentDevice();
    if (!EntityMgr::getInstance()->createPlayer()) {
        state.SkipWithError("no player: is the content pack at ASSET_DIR?");
        return;
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    ui::Layout* layer = ui::Layout::create();
    scene->addChild(layer);
    ui::ImageView* picture = ui::ImageView::create();
    // No image is loaded, so the size has to come from the explicit 160 x 160 below.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(160, 160));
    picture->setPosition(Vec2(320, 300));
    layer->addChild(picture);
    {
        ItemWidget tool;
        tool.init(picture, MONSTER_SCENE_MAIN, ITEM_SMOKE, Vec2(30, 100));
        for (int i = 0; i < state.range(0); ++i) {
            MonsterWidget* monster = MonsterWidget::create(farMonster(i));
            // Rows of 20, well above the tool at (320, 300): monster 25 gets column 5, row 1, so
            // it stands at (150, 710).
            const int column = i % 20;
            const int row = i / 20;
            monster->setPosition(Vec2(static_cast<float>(column * 30), static_cast<float>(700 + row * 10)));
            layer->addChild(monster);
            tool.addMonsterWidget(monster);
        }
        // Empties the pool of setup leftovers, so their release doesn't fall inside the timed
        // loop.
        AutoreleasePool::current().drain();
        tool.TouchBegin();
        // Read after TouchBegin, so the counter covers the drag steps and not setup or the start
        // of the touch.
        long before = engine::testing::allocations();
        for (auto _ : state) tool.TouchMove();
        state.counters["allocs/step"] = static_cast<double>(engine::testing::allocations() - before) /
                                        static_cast<double>(state.iterations());
        tool.TouchEnd();
    }
    // The tool's block has closed by now, so it is destroyed before the scene holding its picture
    // and monsters is torn down.
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    EntityMgr::destroyInstance();
    AudioEngine::end();
}
BENCHMARK(BM_DragStep)->Arg(10)->Arg(200);

}  // namespace

int main(int argc, char** argv) {
    // The directory must come first. Shifting argv leaves it in the program-name slot, so the
    // library parses only the options after it.
    if (argc > 1 && argv[1][0] != '-') {
        g_assets = argv[1];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
