// Reads an armature file (*.ExportJson) into the names the game looks up:
// armatures, bones with their display frames, movements and frame events.
// The file is read by the engine's own reader; every fault it refuses or
// drops is kept as an issue, in its words.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace contentcheck {

struct ArmatureBone {
    std::string name;
    std::string parent;
    std::vector<std::string> displays;
};

struct ArmatureMovement {
    std::string name;
    bool loop = false;
    std::vector<std::string> events;
};

struct ArmatureDef {
    std::string name;
    std::vector<ArmatureBone> bones;
    std::vector<ArmatureMovement> movements;

    const ArmatureBone* bone(const std::string& name) const;
    const ArmatureMovement* movement(const std::string& name) const;
};

struct ArmatureFile {
    /// False when the engine would register nothing of the file.
    bool readable = false;
    std::vector<std::string> sheets;
    std::vector<ArmatureDef> armatures;
    /// (key, what is wrong), in file order.
    std::vector<std::pair<std::string, std::string>> issues;

    const ArmatureDef* armature(const std::string& name) const;
};

class ArmatureReader {
public:
    /// `fileName` is the file's place in the content folder.
    static ArmatureFile read(const std::string& text, const std::string& fileName);
};

}  // namespace contentcheck
