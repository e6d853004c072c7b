// The screens a child stays on longest run frame after frame without
// allocating: the patient breathing and blinking, the wanderers of the zoom
// view, the drawing board with its tool panel open. Only this thread's
// allocations count (the GL driver's are not ours). The first seven and a
// half seconds are left out: they load pictures, compile shaders and take
// the opening's once-only steps (the treatment asks the host for its banner
// at four, and at six the idle help's hand comes; its trips are counted).
#include <gtest/gtest.h>

#include <string>

#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/TreatmentTestEnv.h"
#include "Classes/GUI/Game/ZoomForm.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kWarmUpFrames = 450;
constexpr int kCountedFrames = 300;

enum class Screen { kTreatment, kDecoration, kZoom };

struct IdleScreen {
    const char* name;
    Screen screen;
    int role;
};

const IdleScreen kScreens[] = {
    {"treatment", Screen::kTreatment, ROLE_BOY},
    {"decoration", Screen::kDecoration, ROLE_BOY},
    {"zoom", Screen::kZoom, ROLE_WAITER},
};

class IdleFrameAllocationTest : public TreatmentTest, public ::testing::WithParamInterface<IdleScreen> {
protected:
    Form* open(Screen screen) {
        UIFactory* factory = UIFactory::getInstance();
        switch (screen) {
            case Screen::kTreatment:
                return show(factory->showGameForm());
            case Screen::kDecoration: {
                // Painting: the tool panel open, the stage's buttons put away.
                DrawForm* form = show(factory->showDrawForm());
                if (!form) return nullptr;
                engine::Node* button = widget(form, "Button_draw");
                if (!button) return nullptr;
                const engine::Size& size = button->getContentSize();
                tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
                EXPECT_TRUE(form->getIsDrawing());
                return form;
            }
            case Screen::kZoom:
                return show(factory->showZoomForm(MONSTER_SCENE_ZOOM, ITEM_MAGNIFIER));
        }
        return nullptr;
    }
};

TEST_P(IdleFrameAllocationTest, FramesAllocateNothing) {
    const IdleScreen& screen = GetParam();
    startGame(screen.role);
    ASSERT_NE(open(screen.screen), nullptr) << screen.name;
    clock_.step(kWarmUpFrames);

    long allocations = 0;
    int firstAllocatingFrame = -1;
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        engine::testing::AllocationScope scope;
        clock_.step();
        if (scope.count() > 0 && firstAllocatingFrame < 0) firstAllocatingFrame = frame;
        allocations += scope.count();
    }
    EXPECT_EQ(allocations, 0) << screen.name << ": " << allocations << " allocations in " << kCountedFrames
                              << " frames, the first in frame " << firstAllocatingFrame
                              << " after the warm-up";
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleFrameAllocationTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
