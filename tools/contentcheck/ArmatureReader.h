// Reads an armature file (*.ExportJson) into the names the game looks up:
// armatures, bones with their display frames, movements and frame events.
// Every fault the engine's loader would refuse or drop is kept as an issue.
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
    static ArmatureFile read(const std::string& text);
};

}  // namespace contentcheck
