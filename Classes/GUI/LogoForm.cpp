#include "Classes/GUI/LogoForm.h"

#include <algorithm>

#include "Classes/ConfigDataCenter.h"
#include "Classes/Entity/EntityMgr.h"
#include "Classes/HomeScene.h"
#include "Classes/Mendora.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/ContentName.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"

namespace {
constexpr const char* kUpdateKey = "LogoForm.updateLoading";
constexpr const char* kLogoSheet = "Picture/background.plist";

// The "File" entries of the preload list, in order, less any name that leaves
// the asset folder; a bad list, record or name is logged only when `report`
// is set.
std::vector<std::string> readPreloadList(bool report) {
    std::vector<std::string> files;
    // A missing or malformed list was reported by the reader; the game then
    // goes home with no sheet preloaded.
    const rapidjson::Document* list = ConfigDataCenter::getInstance()->gather();
    if (!list) return files;
    if (!list->IsArray()) {
        if (report)
            engine::log("Config/gather.json: not an array of {\"File\": ...} records; nothing is preloaded");
        return files;
    }
    int index = 0;
    for (const auto& entry : list->GetArray()) {
        auto file = entry.IsObject() ? entry.FindMember("File") : entry.MemberEnd();
        if (entry.IsObject() && file != entry.MemberEnd() && file->value.IsString()) {
            std::string name = file->value.GetString();
            if (engine::isContentName(name))
                files.push_back(std::move(name));
            else if (report)
                ConfigDataCenter::problemSink()({"Config/gather.json", "[" + std::to_string(index) + "].File",
                                                 "\"" + name + "\" " + engine::kOutsideAssets});
        } else if (report)
            engine::log("Config/gather.json: record %d: key \"File\" is missing or not a string", index);
        ++index;
    }
    return files;
}

// Whether the loading screen loads `sheet` of its list: the home screen's
// sheets, or all of them while every sheet is kept (the others wait for the
// screens that list them).
bool loadsAtStart(const std::string& sheet) {
    if (engine::SpriteFrameCache::isKeepingEverySheet()) return true;
    const std::vector<std::string> home = HomeScene::sheets();
    return std::find(home.begin(), home.end(), sheet) != home.end();
}

// The logo's sheet, then those of `listed` loaded at the start, then the
// home screen's others (its scene adds them as it is made): the order they
// are added in.
std::vector<std::string> logoSheetThen(const std::vector<std::string>& listed) {
    std::vector<std::string> sheets{kLogoSheet};
    for (const std::string& sheet : listed)
        if (loadsAtStart(sheet)) sheets.push_back(sheet);
    for (const std::string& sheet : HomeScene::sheets())
        if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
    return sheets;
}

}  // namespace

LogoForm::LogoForm() : Form(WND_LOGO), preloadFiles(readPreloadList(true)) {}

std::vector<std::string> LogoForm::sheetsToLoad() { return logoSheetThen(readPreloadList(false)); }

bool LogoForm::init() {
    if (!Form::init()) return false;
    const std::vector<std::string> sheets = logoSheetThen(preloadFiles);
    // The host may have started on them before the engine was up; only what
    // that preloader does not hold is decoded here.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const engine::SheetPreloader* early = cache->getPreloader();
    if (!early || !std::all_of(sheets.begin(), sheets.end(), [&](const std::string& sheet) {
            return early->has(sheet) || cache->isSpriteFramesWithFileLoaded(sheet);
        }))
        preloader = std::make_unique<engine::SheetPreloader>(sheets);
    // The sprite-frame cache takes these (and the loading animation's
    // sheets, when listed) from the preloader.
    cache->addSpriteFramesWithFile(kLogoSheet);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    auto* logo = engine::ui::ImageView::create("logo.jpg", engine::ui::TextureResType::PLIST);
    logo->setPosition(engine::Vec2(0.5f * win.width, 0.5f * win.height));
    logo->setScale(SCALE_W, SCALE_H);
    addChild(logo, 0);

    engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "Picture/LoadAnimation.ExportJson");
    if (auto* loading = engine::armature::Armature::create("LoadAnimation")) {
        loading->setPosition(engine::Vec2(0.5f * win.width, 0.28f * win.height));
        addChild(loading, 2);
        loading->getAnimation()->play("Ani_loading");
    }
    schedule([this](float dt) { updateLoading(dt); }, kUpdateKey);
    return true;
}

void LogoForm::updateLoading(float) {
    int count = static_cast<int>(preloadFiles.size());
    int step = loadedCount++;
    if (step < count) {
        // A step for every entry, loaded or not, so the loading takes as long.
        const std::string& sheet = preloadFiles[static_cast<size_t>(step)];
        if (loadsAtStart(sheet)) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        return;
    }
    if (step == count) return;
    unschedule(kUpdateKey);
    EntityMgr::getInstance()->createPlayer();
    // The home scene, made here, takes its sheets from the preloader too.
    Mendora::getInstance()->onStatusChanged(SCENE_HOME);
    preloader.reset();
}
