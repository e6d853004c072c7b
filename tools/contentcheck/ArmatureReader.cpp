#include "tools/contentcheck/ArmatureReader.h"

#include <rapidjson/document.h>

#include <set>

#include "engine/base/JsonRead.h"

namespace contentcheck {
namespace {

using Value = rapidjson::Value;

// Collects issues; `fatal` marks the ones that make the engine refuse the whole file.
struct Reader {
    ArmatureFile& out;
    bool fatal = false;

    void issue(const std::string& key, const std::string& message, bool refuses) {
        out.issues.emplace_back(key, message);
        if (refuses) fatal = true;
    }

    const Value* member(const Value& object, const char* key) {
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    // An optional key of the wrong kind refuses the file.
    void optional(const Value& object, const char* key, const std::string& where, bool (*ok)(const Value&),
                  const char* expected) {
        if (const Value* v = member(object, key); v && !ok(*v))
            issue(where + "." + key, std::string("must be ") + expected, true);
    }

    std::string requiredName(const Value& object, const std::string& where) {
        const Value* v = member(object, "name");
        if (!v || !v->IsString() || v->GetStringLength() == 0) {
            issue(where + ".name", "must be a non-empty string", true);
            return {};
        }
        return v->GetString();
    }
};

bool pairOk(const Value& v) { return v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber(); }
bool scaleOk(const Value& v) { return v.IsNumber() || pairOk(v); }
bool numberOk(const Value& v) { return v.IsNumber(); }
bool intOk(const Value& v) { return v.IsInt(); }
bool boolOk(const Value& v) { return v.IsBool(); }
bool positiveOk(const Value& v) { return v.IsNumber() && v.GetDouble() > 0; }
bool durationOk(const Value& v) { return v.IsInt() && v.GetInt() >= 1; }
bool blendOk(const Value& v) { return v.IsInt() && v.GetInt() >= 0; }
bool opacityOk(const Value& v) { return v.IsNumber() && v.GetDouble() >= 0 && v.GetDouble() <= 255; }

void readBones(Reader& r, const Value& bones, ArmatureDef& def, const std::string& where) {
    if (!bones.IsArray()) {
        r.issue(where + ".bones", "must be an array", true);
        return;
    }
    for (rapidjson::SizeType i = 0; i < bones.Size(); ++i) {
        const Value& b = bones[i];
        const std::string at = where + ".bones[" + std::to_string(i) + "]";
        if (!b.IsObject()) {
            r.issue(at, "must be an object", true);
            continue;
        }
        ArmatureBone bone;
        bone.name = r.requiredName(b, at);
        if (!bone.name.empty() && def.bone(bone.name))
            r.issue(at + ".name", "bone \"" + bone.name + "\" is listed twice", true);
        if (const Value* p = r.member(b, "parent")) {
            if (!p->IsString())
                r.issue(at + ".parent", "must be a string", true);
            else
                bone.parent = p->GetString();
        }
        if (!bone.parent.empty() && !def.bone(bone.parent))
            r.issue(at + ".parent",
                    "\"" + bone.parent + "\" is not a bone listed before \"" + bone.name + "\"", true);
        r.optional(b, "position", at, pairOk, "[x, y]");
        r.optional(b, "scale", at, scaleOk, "a number or [sx, sy]");
        r.optional(b, "rotation", at, numberOk, "a number");
        r.optional(b, "z", at, intOk, "an integer");
        if (const Value* d = r.member(b, "displays")) {
            if (!d->IsArray())
                r.issue(at + ".displays", "must be an array of frame names", true);
            else
                for (rapidjson::SizeType k = 0; k < d->Size(); ++k) {
                    if (!(*d)[k].IsString())
                        r.issue(at + ".displays[" + std::to_string(k) + "]", "must be a string", true);
                    else
                        bone.displays.push_back((*d)[k].GetString());
                }
        }
        def.bones.push_back(std::move(bone));
    }
}

void readTrack(Reader& r, const Value& track, const ArmatureBone& bone, const std::string& at) {
    if (!track.IsArray()) {
        r.issue(at, "must be an array of key frames", true);
        return;
    }
    std::set<int> frames;
    for (rapidjson::SizeType k = 0; k < track.Size(); ++k) {
        const Value& key = track[k];
        const std::string kat = at + "[" + std::to_string(k) + "]";
        if (!key.IsObject()) {
            r.issue(kat, "must be an object", true);
            continue;
        }
        const Value* f = r.member(key, "frame");
        if (!f || !f->IsInt() || f->GetInt() < 0)
            r.issue(kat + ".frame", "must be an integer of 0 or more", true);
        else if (!frames.insert(f->GetInt()).second)
            r.issue(kat + ".frame", "a second key frame on frame " + std::to_string(f->GetInt()), true);
        r.optional(key, "position", kat, pairOk, "[dx, dy]");
        r.optional(key, "scale", kat, scaleOk, "a number or [sx, sy]");
        r.optional(key, "rotation", kat, numberOk, "a number");
        r.optional(key, "opacity", kat, opacityOk, "a number from 0 to 255");
        r.optional(key, "tween", kat, boolOk, "true or false");
        if (const Value* d = r.member(key, "display")) {
            if (!d->IsInt() || d->GetInt() < -1)
                r.issue(kat + ".display", "must be an integer of -1 or more", true);
            else if (d->GetInt() >= static_cast<int>(bone.displays.size()))
                r.issue(kat + ".display",
                        "bone \"" + bone.name + "\" has no display " + std::to_string(d->GetInt()), false);
        }
    }
}

void readMovements(Reader& r, const Value& movements, ArmatureDef& def, const std::string& where) {
    if (!movements.IsArray()) {
        r.issue(where + ".movements", "must be an array", true);
        return;
    }
    for (rapidjson::SizeType i = 0; i < movements.Size(); ++i) {
        const Value& m = movements[i];
        const std::string at = where + ".movements[" + std::to_string(i) + "]";
        if (!m.IsObject()) {
            r.issue(at, "must be an object", true);
            continue;
        }
        ArmatureMovement movement;
        movement.name = r.requiredName(m, at);
        if (!movement.name.empty() && def.movement(movement.name))
            r.issue(at + ".name", "movement \"" + movement.name + "\" is listed twice", true);
        r.optional(m, "duration", at, durationOk, "an integer of 1 or more");
        r.optional(m, "blend", at, blendOk, "an integer of 0 or more");
        if (const Value* l = r.member(m, "loop")) {
            if (!l->IsBool())
                r.issue(at + ".loop", "must be true or false", true);
            else
                movement.loop = l->GetBool();
        }
        if (const Value* tracks = r.member(m, "bones")) {
            if (!tracks->IsObject())
                r.issue(at + ".bones", "must be an object of bone tracks", true);
            else
                for (auto it = tracks->MemberBegin(); it != tracks->MemberEnd(); ++it) {
                    const std::string name = it->name.GetString();
                    const ArmatureBone* bone = def.bone(name);
                    if (!bone) {
                        r.issue(at + ".bones." + name,
                                "armature \"" + def.name + "\" has no bone \"" + name + "\"", false);
                        continue;
                    }
                    readTrack(r, it->value, *bone, at + ".bones." + name);
                }
        }
        if (const Value* events = r.member(m, "events")) {
            if (!events->IsArray())
                r.issue(at + ".events", "must be an array", true);
            else
                for (rapidjson::SizeType k = 0; k < events->Size(); ++k) {
                    const Value& e = (*events)[k];
                    const std::string eat = at + ".events[" + std::to_string(k) + "]";
                    if (!e.IsObject()) {
                        r.issue(eat, "must be an object", true);
                        continue;
                    }
                    const Value* f = r.member(e, "frame");
                    if (!f || !f->IsInt() || f->GetInt() < 0)
                        r.issue(eat + ".frame", "must be an integer of 0 or more", true);
                    const Value* n = r.member(e, "name");
                    if (!n || !n->IsString())
                        r.issue(eat + ".name", "must be a string", true);
                    else
                        movement.events.push_back(n->GetString());
                    if (const Value* b = r.member(e, "bone")) {
                        if (!b->IsString())
                            r.issue(eat + ".bone", "must be a string", true);
                        else if (b->GetStringLength() > 0 && !def.bone(b->GetString()))
                            r.issue(eat + ".bone",
                                    std::string("armature has no bone \"") + b->GetString() + "\"", false);
                    }
                }
        }
        def.movements.push_back(std::move(movement));
    }
}

}  // namespace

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

ArmatureFile ArmatureReader::read(const std::string& text) {
    ArmatureFile out;
    Reader r{out};
    rapidjson::Document doc;
    engine::json::SyntaxError error;
    if (!engine::json::parseText(doc, text, error)) {
        r.issue(error.position, "not valid JSON (armature): " + error.reason, true);
        return out;
    }
    if (!doc.IsObject()) {
        r.issue("", "the file must hold one JSON object", true);
        return out;
    }
    if (const Value* sheets = r.member(doc, "sheets")) {
        if (!sheets->IsArray())
            r.issue("sheets", "must be an array of sheet names", true);
        else
            for (rapidjson::SizeType i = 0; i < sheets->Size(); ++i) {
                if (!(*sheets)[i].IsString())
                    r.issue("sheets[" + std::to_string(i) + "]", "must be a string", true);
                else
                    out.sheets.push_back((*sheets)[i].GetString());
            }
    }
    if (const Value* armatures = r.member(doc, "armatures")) {
        if (!armatures->IsArray())
            r.issue("armatures", "must be an array", true);
        else
            for (rapidjson::SizeType i = 0; i < armatures->Size(); ++i) {
                const Value& a = (*armatures)[i];
                const std::string at = "armatures[" + std::to_string(i) + "]";
                if (!a.IsObject()) {
                    r.issue(at, "must be an object", true);
                    continue;
                }
                ArmatureDef def;
                def.name = r.requiredName(a, at);
                if (!def.name.empty() && out.armature(def.name))
                    r.issue(at + ".name", "armature \"" + def.name + "\" is listed twice", true);
                r.optional(a, "size", at, pairOk, "[w, h]");
                r.optional(a, "anchor", at, pairOk, "[x, y]");
                if (const Value* bones = r.member(a, "bones")) readBones(r, *bones, def, at);
                out.armatures.push_back(std::move(def));
            }
    }
    if (const Value* animations = r.member(doc, "animations")) {
        if (!animations->IsArray())
            r.issue("animations", "must be an array", true);
        else
            for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
                const Value& a = (*animations)[i];
                const std::string at = "animations[" + std::to_string(i) + "]";
                if (!a.IsObject()) {
                    r.issue(at, "must be an object", true);
                    continue;
                }
                const std::string name = r.requiredName(a, at);
                r.optional(a, "frameRate", at, positiveOk, "a number above 0");
                ArmatureDef* def = nullptr;
                for (ArmatureDef& d : out.armatures)
                    if (d.name == name) def = &d;
                if (!def) {
                    if (!name.empty())
                        r.issue(at + ".name", "no armature \"" + name + "\" in this file", false);
                    continue;
                }
                if (const Value* movements = r.member(a, "movements")) readMovements(r, *movements, *def, at);
            }
    }
    out.readable = !r.fatal;
    return out;
}

}  // namespace contentcheck
