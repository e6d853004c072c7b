/*
 * Loads one armature file and shows four instances of the same armature in a grid, each playing a
 * different movement under its own label. The file has to be registered before any instance is
 * created by name. If loading or creation fails, init() logs it and returns false, and create()
 * then gives null.
 */
#include "app/demos/ArmatureDemo.h"

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"

namespace demos {

namespace {
constexpr const char* kFile = "Picture/Role0.ExportJson";
constexpr const char* kArmature = "Role0";
constexpr const char* kMovements[] = {"Ani_normal", "Ani_sad", "Ani_smile", "Ani_eyeclose"};
}  // namespace

ArmatureDemo* ArmatureDemo::create() { return make<ArmatureDemo>(); }

bool ArmatureDemo::init() {
    if (!DemoScene::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(235, 244, 250, 255)));
    // Must come first: the create call below passes only the armature's name, not the file it
    // comes from.
    if (!engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile)) {
        engine::log("armature demo: cannot read %s", kFile);
        return false;
    }
    int i = 0;
    for (const char* movement : kMovements) {
        // Fills two columns from the top row down: the centres are (170, 560), (470, 560), (170,
        // 160) and (470, 160).
        int column = i % 2, row = i / 2;
        engine::Vec2 at(170 + static_cast<float>(column) * 300, 560 - static_cast<float>(row) * 400);
        auto* armature = engine::armature::Armature::create(kArmature);
        if (!armature) {
            engine::log("armature demo: %s has no armature %s", kFile, kArmature);
            // Armatures added in earlier rounds need no cleanup here, because make() releases the
            // whole scene.
            return false;
        }
        armature->setPosition(at);
        armature->setScale(0.42f);
        addChild(armature);
        armature->getAnimation()->play(movement);
        auto* label = engine::Label::create(std::string(kArmature) + " / " + movement, 20);
        label->setColor(engine::Color3B(40, 40, 40));
        label->setPosition(at + engine::Vec2(0, 225));
        addChild(label);
        ++i;
    }
    auto* title = engine::Label::create("armature: one skeleton, four movements", 22);
    title->setColor(engine::Color3B(30, 30, 30));
    title->setPosition(engine::Vec2(320, 925));
    addChild(title);
    return true;
}

}  // namespace demos
