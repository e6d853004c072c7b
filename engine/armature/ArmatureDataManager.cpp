// Armature file registry.
#include "engine/armature/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"

namespace engine::armature {

namespace {
// Keeps an ordered list of parsed armature files and answers lookups by name from it. Adding a
// file parses it, loads its sheets into the sprite frame cache and only then appends it. Lookups
// scan from the front, so the earliest registered file wins a shared armature name. The pointers
// handed out aim at one armature or animation but share ownership of the whole file, so they
// outlive its entry in the list.
ArmatureDataManager*& instance() {
    static ArmatureDataManager* manager = nullptr;
    return manager;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance()) instance() = new ArmatureDataManager();
    return instance();
}

void ArmatureDataManager::destroyInstance() {
    // Deleting null does nothing, so this may run before the first getInstance().
    delete instance();
    instance() = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // Paths are compared as given, so two spellings of one path count as two files.
    if (isArmatureFileRegistered(path)) return true;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        log("armature %s: no such file", path.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(path);
    auto def = std::make_shared<ArmatureFileDef>();
    if (!ArmatureFileDef::parse(text, path, *def)) return false;

    // Two files bringing one armature name would make create() depend on
    // the order of loading; the first one stays.
    for (const ArmatureDef& a : def->armatures) {
        if (getArmatureDef(a.name))
            log("armature %s: the armature \"%s\" is already registered by another file; that one is kept",
                path.c_str(), a.name.c_str());
    }

    // "a/b" gives "a/". With no slash, npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const std::string& sheet : def->sheets) {
        std::string name = sheet;
        if (!files->isFileExist(name) && !folder.empty() && files->isFileExist(folder + sheet))
            name = folder + sheet;
        if (!files->isFileExist(name)) {
            log("armature %s: sheet \"%s\" not found (as given or next to the file); its pictures are "
                "missing",
                path.c_str(), sheet.c_str());
            continue;
        }
        if (!frames->addSpriteFramesWithFile(name))
            log("armature %s: sheet \"%s\" could not be loaded; its pictures are missing", path.c_str(),
                sheet.c_str());
    }
    files_.push_back({path, std::move(def)});
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    // Only the list entry goes; the sheets loaded for the file are left in the sprite frame cache.
    std::erase_if(files_, [&](const File& f) { return f.path == path; });
}

bool ArmatureDataManager::isArmatureFileRegistered(const std::string& path) const {
    for (const File& f : files_)
        if (f.path == path) return true;
    return false;
}

std::shared_ptr<const ArmatureDef> ArmatureDataManager::getArmatureDef(const std::string& name) const {
    for (const File& f : files_)
        for (const ArmatureDef& a : f.def->armatures)
            if (a.name == name) return std::shared_ptr<const ArmatureDef>(f.def, &a);
    return nullptr;
}

std::shared_ptr<const AnimationDef> ArmatureDataManager::getAnimationDef(const std::string& name) const {
    // The file that brought the armature comes first, so a skeleton is not
    // paired with another file's movements of the same name.
    if (auto skeleton = getArmatureDef(name)) {
        for (const File& f : files_) {
            // Compares ownership, not addresses: the skeleton pointer aims inside the file's data,
            // yet shares its control block. When neither orders before the other, this is the
            // skeleton's own file.
            if (skeleton.owner_before(f.def) || f.def.owner_before(skeleton)) continue;
            for (const AnimationDef& a : f.def->animations)
                if (a.name == name) return std::shared_ptr<const AnimationDef>(f.def, &a);
        }
    }
    // Reached when no armature has this name, or when its own file has no animation for it.
    for (const File& f : files_)
        for (const AnimationDef& a : f.def->animations)
            if (a.name == name) return std::shared_ptr<const AnimationDef>(f.def, &a);
    return nullptr;
}

}  // namespace engine::armature
