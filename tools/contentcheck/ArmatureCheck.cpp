/*
 * Checks armature files in two passes over data that the asset index reads and caches. The first
 * pass looks at each file by itself: the reader's issues, its sheets, and the frames its bones
 * display. The second compares the files with the armatures and movements the game asks for by
 * name. Findings go to the shared problem list, and the frame test relies on sheets having been
 * preloaded into the index beforehand.
 */
#include "tools/contentcheck/ArmatureCheck.h"

#include <set>

#include "tools/contentcheck/GameNames.h"

namespace contentcheck {

ArmatureCheck::ArmatureCheck(AssetIndex& index, ProblemList& problems) : index_(index), problems_(problems) {}

void ArmatureCheck::run() {
    std::set<std::string> files;
    for (const std::string& f : index_.list("", ".ExportJson")) files.insert(f);
    // Files named by the rules join those found on disk, so a missing one still reaches checkFile
    // and is reported; the set keeps a file in both from being checked twice.
    for (const ArmatureRule& rule : GameNames::armatures()) files.insert(rule.file);
    for (const std::string& f : files) checkFile(f);

    for (const ArmatureRule& rule : GameNames::armatures()) {
        const ArmatureFile& file = index_.armatureFile(rule.file);
        // The first pass has already added this file's issues.
        if (!file.readable) continue;
        const ArmatureDef* def = file.armature(rule.armature);
        if (!def) {
            problems_.add(rule.file, rule.armature, "is missing; the game creates this armature by name");
            continue;
        }
        for (const MovementRule& m : rule.movements)
            if (!def->movement(m.name))
                problems_.add(rule.file, rule.armature,
                              "has no movement \"" + m.name + "\", which the game plays");
    }
}

void ArmatureCheck::checkFile(const std::string& path) {
    const ArmatureFile& file = index_.armatureFile(path);
    for (const auto& [key, message] : file.issues) problems_.add(path, key, message);
    if (!file.readable) return;
    std::set<std::string> own;
    bool ownKnown = true;
    for (size_t i = 0; i < file.sheets.size(); ++i) {
        const std::string& plist = file.sheets[i];
        const std::string key = "sheets[" + std::to_string(i) + "]";
        if (!index_.exists(plist)) {
            problems_.add(path, key, "the sheet \"" + plist + "\" is missing");
            continue;
        }
        // A sheet that cannot be read is a problem of its own file, reported
        // there; which frames it has is not known.
        const Sheet& sheet = index_.sheet(plist);
        ownKnown = ownKnown && sheet.readable;
        for (const SheetFrame& f : sheet.frames) own.insert(f.name);
    }
    // One unreadable sheet is enough to stop here, since a frame it may hold would otherwise be
    // reported as missing.
    if (!ownKnown) return;
    // The file's own sheets are loaded with it; anything else must already be in the frame cache.
    for (const ArmatureDef& def : file.armatures)
        for (const ArmatureBone& bone : def.bones)
            for (const std::string& frame : bone.displays)
                if (!own.count(frame) && !index_.frame(frame))
                    problems_.add(path, def.name + ".bones." + bone.name,
                                  "displays the frame \"" + frame +
                                      "\", which neither the file's sheets nor the preloaded ones have");
}

}  // namespace contentcheck
