// Names the game code relies on that no configuration record carries:
// layouts with the widgets the screens look up, armatures and movements
// played by name, particle files, shaders, sounds and fixed pictures.
#pragma once

#include <string>
#include <vector>

namespace contentcheck {

enum class Shown { Any, Hidden };

struct WidgetRule {
    std::string name;
    /// "Layout", "Button", "ImageView" or "Text".
    std::string type;
    /// A widget the rule's widget must lie below; empty = anywhere in the layout.
    std::string inside;
    /// True when it must be a direct child of `inside` (of the root when `inside` is empty).
    bool direct = false;
    Shown shown = Shown::Any;
    /// The layout tag the code reads; -1 = any.
    int tag = -1;
    bool touchEnabled = false;
};

struct LayoutRule {
    std::string file;
    std::vector<WidgetRule> widgets;
};

struct MovementRule {
    std::string name;
    enum class Loop { Any, Loops, Once } loop = Loop::Any;
};

/// An armature the code creates by file and name rather than through an animation record.
struct ArmatureRule {
    std::string file;
    std::string armature;
    std::vector<MovementRule> movements;
};

/// Movements, bones or frame events the code needs in the armature of an animation record.
struct AnimationRule {
    int aniId = 0;
    std::string use;
    std::vector<MovementRule> movements;
    std::vector<std::string> bones;
    std::vector<std::string> events;
};

struct SoundName {
    int id = 0;
    std::string path;
    bool music = false;
};

class GameNames {
public:
    static const std::vector<LayoutRule>& layouts();
    static const std::vector<ArmatureRule>& armatures();
    static const std::vector<AnimationRule>& animations();
    /// Bones the patient armatures (each role's expression 0) must have.
    static const std::vector<std::string>& patientBones();
    /// Sprite-sheet frames the code shows by name.
    static const std::vector<std::string>& frames();
    /// Pictures the code loads as plain files.
    static const std::vector<std::string>& pictureFiles();
    static const std::vector<std::string>& particles();
    static const std::vector<std::string>& shaders();
    static const std::vector<SoundName>& sounds();
    /// The sheet the loading screen adds before the preload list.
    static const std::string& loadingSheet();
    /// The sheets scenes load beside the preload list (their backgrounds).
    static const std::vector<std::string>& sceneSheets();
};

}  // namespace contentcheck
