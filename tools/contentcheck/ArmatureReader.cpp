/*
 * Converts armature text into plain structs of names that can be searched without the engine's
 * types. The text goes through the engine's parser once, with the log redirected so that its
 * messages become issues. The parsed definition is then copied over, joining each armature with
 * its movements. The lookup methods walk these lists in order, return the first match or null, and
 * point into the struct they were called on, so it must outlive the result.
 */
#include "tools/contentcheck/ArmatureReader.h"

#include "engine/base/Log.h"
#include "engine/formats/ArmatureDef.h"
#include "tools/contentcheck/EngineLog.h"

namespace contentcheck {

const ArmatureBone* ArmatureDef::bone(const std::string& name) const {
    for (const ArmatureBone& b : bones)
        if (b.name == name) return &b;
    return nullptr;
}

const ArmatureMovement* ArmatureDef::movement(const std::string& name) const {
    for (const ArmatureMovement& m : movements)
        if (m.name == name) return &m;
    return nullptr;
}

const ArmatureDef* ArmatureFile::armature(const std::string& name) const {
    for (const ArmatureDef& a : armatures)
        if (a.name == name) return &a;
    return nullptr;
}

ArmatureFile ArmatureReader::read(const std::string& text, const std::string& fileName) {
    ArmatureFile out;
    engine::armature::ArmatureFileDef def;
    {
        // The engine's reader logs every fault it refuses or drops.
        engine::LogSink previous = engine::setLogSink([&](const std::string& line) {
            ContentProblem p = EngineLog::toProblem(fileName, line);
            out.issues.emplace_back(std::move(p.key), std::move(p.message));
        });
        out.readable = engine::armature::ArmatureFileDef::parse(text, fileName, def);
        // Must happen before the function returns, because the temporary sink refers to the local
        // `out` and to `fileName`.
        engine::setLogSink(std::move(previous));
    }
    // A refused file still carries the issues collected so far, but no sheets or armatures.
    if (!out.readable) return out;
    out.sheets = def.sheets;
    for (const engine::armature::ArmatureDef& a : def.armatures) {
        // Unqualified, this is contentcheck's own ArmatureDef, not the engine's type that the loop
        // runs over.
        ArmatureDef names;
        names.name = a.name;
        for (const engine::armature::BoneDef& b : a.bones)
            names.bones.push_back({b.name, b.parent, b.displays});
        // The engine keeps movements in a separate list of animations, tied to an armature only by
        // an equal name. An armature without such an animation ends up with no movements; if
        // several share its name, their movements are appended in order.
        for (const engine::armature::AnimationDef& animation : def.animations) {
            if (animation.name != a.name) continue;
            for (const engine::armature::MovementDef& m : animation.movements) {
                ArmatureMovement movement{m.name, m.loop, {}};
                for (const engine::armature::FrameEventDef& e : m.events) movement.events.push_back(e.name);
                names.movements.push_back(std::move(movement));
            }
        }
        out.armatures.push_back(std::move(names));
    }
    return out;
}

}  // namespace contentcheck
