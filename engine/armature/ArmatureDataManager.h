// The registry of armature files: which skeletons and movements are known.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/formats/ArmatureDef.h"

namespace engine::armature {

/// Armature files are registered by the name they were given; the sheets
/// they name are loaded into the SpriteFrameCache at that moment. Armatures
/// keep the file's data alive while they exist, so removing a file never
/// pulls the ground from under a playing armature. Main thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    /// Forgets every file (tests, shutdown); the next getInstance() starts fresh.
    static void destroyInstance();

    /// Reads and registers an armature file (a FileUtils name) once; later
    /// calls with the same name do nothing. A missing or broken file is
    /// logged and registers nothing (a later call tries again). A sheet
    /// name is looked up as given, then next to the armature file; a sheet
    /// that cannot be loaded is logged and its bones show nothing. True when
    /// the file is registered after the call.
    bool addArmatureFileInfo(const std::string& path);
    /// Forgets a file's armatures and animations; existing armatures play on.
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileRegistered(const std::string& path) const;

    /// The data an armature of this name is built from, or null. The pointer
    /// shares ownership of the whole file's data.
    std::shared_ptr<const ArmatureDef> getArmatureDef(const std::string& name) const;
    /// The movements of the armature of this name, or null when it has none.
    std::shared_ptr<const AnimationDef> getAnimationDef(const std::string& name) const;

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

private:
    ArmatureDataManager() = default;
    ~ArmatureDataManager() = default;

    struct File {
        std::string path;
        std::shared_ptr<const ArmatureFileDef> def;
    };
    // Few files, looked up by name only when an armature is created.
    std::vector<File> files_;
};

}  // namespace engine::armature
