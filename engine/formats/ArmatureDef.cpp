// Armature files into ArmatureFileDef: every key checked for its type once.
#include "engine/formats/ArmatureDef.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ContentName.h"
#include "engine/base/JsonRead.h"
#include "engine/base/Log.h"

namespace engine::armature {

// Scans in file order and returns the index of the first match, or -1. The parser below looks
// bones up in its own hash maps instead, so this linear cost is not paid per bone while reading.
int ArmatureDef::findBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// The first movement of that name, or -1. parseAnimation also calls this to reject repeated names,
// so each movement read is compared with those before it.
int AnimationDef::findMovement(std::string_view movementName) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return static_cast<int>(i);
    return -1;
}

namespace {

using Json = rapidjson::Value;
using json::member;
using json::readNumber;
using json::readPair;
using json::readScale;

// Walks the JSON tree from the document down to key frames. Each parse method fills the struct it
// is given and returns false at the first error, which its callers pass straight up. An absent
// optional key leaves the struct's default untouched, while a present key of the wrong type is an
// error. Only references to missing bones or displays are milder: they are logged and dropped.
class ArmatureParser : public json::DocumentParser {
public:
    using DocumentParser::DocumentParser;

    // Armatures are read before animations whatever their order in the text, because the
    // animations are checked against the skeletons already in `out`. Results are appended as they
    // are read, so after a failure `out` still holds what came before the error.
    bool parseDocument(const Json& doc, ArmatureFileDef& out) {
        if (!doc.IsObject()) return fail("the document", "must be an object");
        if (const Json* sheets = member(doc, "sheets")) {
            if (!sheets->IsArray()) return fail("the document", "\"sheets\" must be an array of file names");
            for (const Json& s : sheets->GetArray()) {
                if (!s.IsString()) return fail("the document", "\"sheets\" must be an array of file names");
                // The explicit length keeps the whole JSON string, even one that contains a zero
                // character.
                out.sheets.emplace_back(s.GetString(), s.GetStringLength());
                if (!isContentName(out.sheets.back()))
                    return fail("the document",
                                "\"sheets\" entry \"" + out.sheets.back() + "\" " + kOutsideAssets);
            }
        }
        if (const Json* armatures = member(doc, "armatures")) {
            if (!armatures->IsArray()) return fail("the document", "\"armatures\" must be an array");
            for (rapidjson::SizeType i = 0; i < armatures->Size(); ++i) {
                ArmatureDef a;
                // Until an element's name is known, errors point to it by position, such as
                // "armatures[2]"; after readName the messages use the name.
                if (!parseArmature((*armatures)[i], "armatures[" + std::to_string(i) + "]", a)) return false;
                out.armatures.push_back(std::move(a));
            }
        }
        if (const Json* animations = member(doc, "animations")) {
            if (!animations->IsArray()) return fail("the document", "\"animations\" must be an array");
            for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
                AnimationDef a;
                // `out` goes in as well, to give the animation access to the armatures read above.
                if (!parseAnimation((*animations)[i], "animations[" + std::to_string(i) + "]", out, a))
                    return false;
                out.animations.push_back(std::move(a));
            }
        }
        return true;
    }

private:
    bool parseArmature(const Json& v, const std::string& path, ArmatureDef& a) {
        if (!v.IsObject()) return fail(path, "must be an object");
        if (!readName(v, path, a.name)) return false;
        std::string where = "armature \"" + a.name + "\"";
        if (const Json* s = member(v, "size")) {
            Vec2 p;
            // The pair goes through a Vec2 because it is checked for negative numbers before it
            // becomes a Size. Zero is accepted for either side.
            if (!readPair(*s, p) || p.x < 0 || p.y < 0)
                return fail(where, "\"size\" must be [width, height] numbers, not negative");
            a.size = Size(p.x, p.y);
        }
        // The test after the semicolon fails only when the key is present and unreadable; without
        // the key the default anchor stays. The same pattern serves the other optional keys below.
        if (const Json* s = member(v, "anchor"); s && !readPair(*s, a.anchor))
            return fail(where, "\"anchor\" must be [x, y] numbers");
        const Json* bones = member(v, "bones");
        if (!bones) return true;
        if (!bones->IsArray()) return fail(where, "\"bones\" must be an array");
        // Names and depths as the bones are read, so that a parent is found
        // at once and a chain of any length costs linear time.
        BoneNames names;
        // depths[i] is the nesting depth of bone i, with 1 for a bone that has no parent.
        std::vector<int> depths;
        for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
            BoneDef b;
            if (!parseBone((*bones)[i], where + " bones[" + std::to_string(i) + "]", names, b)) return false;
            // The parent was listed earlier, so its depth is already stored and no chain has to be
            // walked. A root gets 1, its child 2, and a child of that 3.
            const int depth = b.parentIndex < 0 ? 1 : depths[static_cast<size_t>(b.parentIndex)] + 1;
            // A bone exactly kMaxBoneDepth deep is still accepted; the next level down is refused.
            if (depth > ArmatureDef::kMaxBoneDepth)
                return fail(where + " bones[" + std::to_string(i) + "] \"" + b.name + "\"",
                            "lies " + std::to_string(depth) + " bones deep; bones may nest at most " +
                                std::to_string(ArmatureDef::kMaxBoneDepth) + " deep");
            depths.push_back(depth);
            // The index is the size before the push, so the first bone gets 0. Adding the name
            // after parseBone means a bone cannot find itself as its parent, and adding it before
            // the move means b.name is still intact.
            names.emplace(b.name, static_cast<int>(a.bones.size()));
            a.bones.push_back(std::move(b));
        }
        // The animations find their skeleton by name, the last of that name.
        boneNames_.insert_or_assign(a.name, std::move(names));
        return true;
    }

    using BoneNames = std::unordered_map<std::string, int>;

    // `names` holds just the bones listed before this one. A parent must be among them, so
    // parentIndex is smaller than the bone's own index, cycles cannot occur, and going through the
    // bones in order meets every parent before its children.
    bool parseBone(const Json& v, const std::string& path, const BoneNames& names, BoneDef& b) {
        if (!v.IsObject()) return fail(path, "must be an object");
        if (!readName(v, path, b.name)) return false;
        std::string where = path + " \"" + b.name + "\"";
        // Children, tracks and events refer to bones by name, so a second bone of the same name
        // would make those references ambiguous.
        if (names.count(b.name)) return fail(where, "repeats a bone name");
        if (const Json* p = member(v, "parent")) {
            if (!p->IsString()) return fail(where, "\"parent\" must be a string");
            b.parent = p->GetString();
            // An empty "parent" string means the same as no key: parentIndex keeps its default and
            // the bone is a root.
            if (!b.parent.empty()) {
                auto parent = names.find(b.parent);
                if (parent == names.end())
                    return fail(where,
                                "has parent \"" + b.parent + "\", which is not a bone listed before it");
                b.parentIndex = parent->second;
            }
        }
        if (const Json* p = member(v, "position"); p && !readPair(*p, b.position))
            return fail(where, "\"position\" must be [x, y] numbers");
        if (const Json* p = member(v, "scale"); p && !readScale(*p, b.scale))
            return fail(where, "\"scale\" must be a number or [sx, sy]");
        if (const Json* p = member(v, "rotation"); p && !readNumber(*p, b.rotation))
            return fail(where, "\"rotation\" must be a number");
        if (const Json* p = member(v, "z")) {
            // RapidJSON reads 2.0 as a double, so IsInt accepts 2 but not 2.0. This holds for the
            // other whole-number keys too.
            if (!p->IsInt()) return fail(where, "\"z\" must be an integer");
            b.z = p->GetInt();
        }
        if (const Json* p = member(v, "displays")) {
            if (!p->IsArray()) return fail(where, "\"displays\" must be an array of sprite frame names");
            // The order matters: a key frame's "display" is an index into this list.
            for (const Json& d : p->GetArray()) {
                if (!d.IsString()) return fail(where, "\"displays\" must be an array of sprite frame names");
                b.displays.emplace_back(d.GetString(), d.GetStringLength());
            }
        }
        return true;
    }

    bool parseAnimation(const Json& v, const std::string& path, const ArmatureFileDef& file,
                        AnimationDef& a) {
        if (!v.IsObject()) return fail(path, "must be an object");
        if (!readName(v, path, a.name)) return false;
        std::string where = "animation \"" + a.name + "\"";
        // The range test runs only after a successful read, so it sees the number from the file.
        // Zero is refused along with negative rates.
        if (const Json* r = member(v, "frameRate"); r && (!readNumber(*r, a.frameRate) || a.frameRate <= 0))
            return fail(where, "\"frameRate\" must be a positive number");
        // Stays null when no armature in this file has the animation's name. The animation is then
        // still accepted, but its bone and display references go unchecked.
        const ArmatureDef* skeleton = nullptr;
        // There is no break, so the last armature of that name wins.
        for (const ArmatureDef& arm : file.armatures)
            if (arm.name == a.name) skeleton = &arm;
        const Json* movements = member(v, "movements");
        if (!movements) return true;
        if (!movements->IsArray()) return fail(where, "\"movements\" must be an array");
        for (rapidjson::SizeType i = 0; i < movements->Size(); ++i) {
            MovementDef m;
            if (!parseMovement((*movements)[i], where + " movements[" + std::to_string(i) + "]", skeleton, m))
                return false;
            // The check comes before the push, or the movement would find itself and be refused as
            // a repeat.
            if (a.findMovement(m.name) >= 0) return fail(where, "repeats the movement \"" + m.name + "\"");
            a.movements.push_back(std::move(m));
        }
        return true;
    }

    // NOLINTNEXTLINE(readability-function-size): one block per key of a movement, each with its own error.
    bool parseMovement(const Json& v, const std::string& path, const ArmatureDef* skeleton, MovementDef& m) {
        // `skeleton` may be null, so each use of it below is guarded. A movement is built in three
        // steps: bone tracks, then events, then the duration, which depends on the frames seen in
        // the first two.
        if (!v.IsObject()) return fail(path, "must be an object");
        if (!readName(v, path, m.name)) return false;
        std::string where = path + " \"" + m.name + "\"";
        if (const Json* p = member(v, "loop"); p) {
            if (!p->IsBool()) return fail(where, "\"loop\" must be true or false");
            m.loop = p->GetBool();
        }
        if (const Json* p = member(v, "blend")) {
            // A blend of 0 is allowed; a negative or fractional count is not.
            if (!p->IsInt() || p->GetInt() < 0)
                return fail(where, "\"blend\" must be a whole number of frames");
            m.blend = p->GetInt();
        }
        // The highest frame number met in any track or event, needed for the default duration at
        // the end.
        int lastFrame = 0;
        if (const Json* tracks = member(v, "bones")) {
            if (!tracks->IsObject()) return fail(where, "\"bones\" must map bone names to key frame arrays");
            for (auto t = tracks->MemberBegin(); t != tracks->MemberEnd(); ++t) {
                BoneTrackDef track;
                track.bone = t->name.GetString();
                std::string at = where + " bone \"" + track.bone + "\"";
                if (!t->value.IsArray()) return fail(at, "must be an array of key frames");
                for (rapidjson::SizeType k = 0; k < t->value.Size(); ++k) {
                    KeyFrameDef key;
                    if (!parseKeyFrame(t->value[k], at + " key frame " + std::to_string(k), key))
                        return false;
                    track.keyFrames.push_back(key);
                }
                // Key frames may be listed in any order in the file. Sorting puts equal frames
                // side by side for the check below and makes back() the latest one. Frames 10, 0,
                // 10 become 0, 10, 10, and the check fails at k = 2.
                std::stable_sort(
                    track.keyFrames.begin(), track.keyFrames.end(),
                    [](const KeyFrameDef& l, const KeyFrameDef& r) { return l.frame < r.frame; });
                for (size_t k = 1; k < track.keyFrames.size(); ++k)
                    if (track.keyFrames[k].frame == track.keyFrames[k - 1].frame)
                        return fail(
                            at, "has two key frames at frame " + std::to_string(track.keyFrames[k].frame));
                // This runs before the bone is looked up, so a track that is then ignored still
                // counts towards the default duration. The guard is needed because an empty key
                // frame array is allowed and back() requires an element.
                if (!track.keyFrames.empty()) lastFrame = std::max(lastFrame, track.keyFrames.back().frame);
                // Without a skeleton, bone is -1 and the track is kept as it stands. With one, -1
                // means an unknown name: the track is logged and skipped, and the rest of the
                // movement is still read.
                int bone = skeleton ? boneOf(*skeleton, track.bone) : -1;
                if (skeleton && bone < 0) {
                    log("armature %s: %s names no bone of the armature; its key frames are ignored",
                        fileName().c_str(), at.c_str());
                    continue;
                }
                // Must come before the move on the next line, which empties the track. A non-null
                // skeleton here implies that the lookup gave an index.
                if (skeleton) dropMissingDisplays(track, skeleton->bones[static_cast<size_t>(bone)], at);
                m.tracks.push_back(std::move(track));
            }
        }
        if (const Json* events = member(v, "events")) {
            if (!events->IsArray()) return fail(where, "\"events\" must be an array");
            for (rapidjson::SizeType k = 0; k < events->Size(); ++k) {
                const Json& e = (*events)[k];
                std::string at = where + " events[" + std::to_string(k) + "]";
                FrameEventDef ev;
                if (!e.IsObject()) return fail(at, "must be an object");
                const Json* f = member(e, "frame");
                // Unlike most keys, an event's frame has no default and must be given.
                if (!f || !f->IsInt() || f->GetInt() < 0) return fail(at, "\"frame\" must be a frame number");
                ev.frame = f->GetInt();
                if (!readName(e, at, ev.name)) return false;
                if (const Json* b = member(e, "bone")) {
                    if (!b->IsString()) return fail(at, "\"bone\" must be a string");
                    ev.bone = b->GetString();
                }
                // An unknown bone costs a track all its key frames, but an event loses just the
                // bone name. The null test precedes boneOf, which takes the skeleton by reference.
                if (!ev.bone.empty() && skeleton && boneOf(*skeleton, ev.bone) < 0) {
                    log("armature %s: %s names the bone \"%s\", which the armature lacks; the event is "
                        "reported "
                        "without a bone",
                        fileName().c_str(), at.c_str(), ev.bone.c_str());
                    ev.bone.clear();
                }
                lastFrame = std::max(lastFrame, ev.frame);
                m.events.push_back(std::move(ev));
            }
            // Several events may share a frame, and the stable sort keeps those in file order.
            std::stable_sort(
                m.events.begin(), m.events.end(),
                [](const FrameEventDef& l, const FrameEventDef& r) { return l.frame < r.frame; });
        }
        // Without a duration the movement lasts up to its last key frame or event.
        m.duration = std::max(lastFrame, 1);
        if (const Json* p = member(v, "duration")) {
            if (!p->IsInt() || p->GetInt() < 1)
                return fail(where, "\"duration\" must be a whole number of frames, at least 1");
            // The file's value replaces the computed one even when shorter: a duration of 20
            // stands although the last key frame lies at 30.
            m.duration = p->GetInt();
        }
        return true;
    }

    // A display index the bone does not have would be reported on every
    // frame it is shown; it is reported once here and the key frame keeps
    // the display that was shown.
    void dropMissingDisplays(BoneTrackDef& track, const BoneDef& bone, const std::string& at) {
        for (KeyFrameDef& k : track.keyFrames) {
            // The cast to int keeps the comparison signed. Against the unsigned size, -1 would
            // turn into a huge number and be dropped. For a bone with 3 displays, -1 to 2 stay and
            // 3 is reset.
            if (k.display && *k.display >= static_cast<int>(bone.displays.size())) {
                log("armature %s: %s key frame at frame %d shows display %d, but the bone has %zu; ignored",
                    fileName().c_str(), at.c_str(), k.frame, *k.display, bone.displays.size());
                k.display.reset();
            }
        }
    }

    // Just "frame" is required. Order and repeats are not judged here, since one key frame does
    // not know the others; parseMovement does that once the track is complete.
    bool parseKeyFrame(const Json& v, const std::string& at, KeyFrameDef& k) {
        if (!v.IsObject()) return fail(at, "must be an object");
        const Json* f = member(v, "frame");
        if (!f || !f->IsInt() || f->GetInt() < 0) return fail(at, "\"frame\" must be a frame number");
        k.frame = f->GetInt();
        if (const Json* p = member(v, "position"); p && !readPair(*p, k.position))
            return fail(at, "\"position\" must be [dx, dy] numbers");
        if (const Json* p = member(v, "scale"); p && !readScale(*p, k.scale))
            return fail(at, "\"scale\" must be a number or [sx, sy]");
        if (const Json* p = member(v, "rotation"); p && !readNumber(*p, k.rotation))
            return fail(at, "\"rotation\" must be a number");
        // Any number in the range will do, including fractions such as 127.5, and both ends are
        // allowed.
        if (const Json* p = member(v, "opacity");
            p && (!readNumber(*p, k.opacity) || k.opacity < 0 || k.opacity > 255))
            return fail(at, "\"opacity\" must be a number 0-255");
        if (const Json* p = member(v, "display")) {
            if (!p->IsInt() || p->GetInt() < -1) return fail(at, "\"display\" must be a display index or -1");
            // `display` is optional in the struct: empty means the key frame had no such key,
            // which differs from an explicit -1.
            k.display = p->GetInt();
        }
        if (const Json* p = member(v, "tween")) {
            if (!p->IsBool()) return fail(at, "\"tween\" must be true or false");
            k.tween = p->GetBool();
        }
        return true;
    }

    // The bone of that name in a skeleton read before, or -1.
    int boneOf(const ArmatureDef& skeleton, const std::string& name) const {
        // Two hash lookups, first the skeleton by name and then the bone, so the cost per track or
        // event does not grow with the number of bones.
        auto bones = boneNames_.find(skeleton.name);
        if (bones == boneNames_.end()) return -1;
        auto bone = bones->second.find(name);
        return bone == bones->second.end() ? -1 : bone->second;
    }

    // A missing, non-string or empty name gives the same error at `path`, and `out` is written
    // only on success. Callers can therefore rely on a non-empty name when they build later
    // messages from it.
    bool readName(const Json& v, const std::string& path, std::string& out) {
        const Json* n = member(v, "name");
        if (!n || !n->IsString() || n->GetStringLength() == 0) return fail(path, "needs a \"name\" string");
        out.assign(n->GetString(), n->GetStringLength());
        return true;
    }

    // For each armature name, its bone names mapped to their indices in ArmatureDef::bones.
    // parseArmature fills it and boneOf reads it while the animations are parsed.
    std::unordered_map<std::string, BoneNames> boneNames_;
};

}  // namespace

// The shared JSON reader takes ArmatureParser as its type argument, so the rules specific to
// armatures stay in that class.
bool ArmatureFileDef::parse(std::string_view text, const std::string& fileName, ArmatureFileDef& out) {
    return json::readDocument<ArmatureParser>(text, "armature", fileName, out);
}

}  // namespace engine::armature
