/*
 * Checks the game's configuration files against one another and against the content folder, and
 * adds each mistake to a shared problem list. ConfigCheck first preloads the sprite sheets the
 * game will have in memory, then hands over to Checker, which parses each JSON file and works on
 * small copies of the records. Animations are read first, then tools, then roles, and last the
 * monsters of each role, because each stage looks up ids kept by the earlier ones. A value that
 * could not be read cleanly is reported once and then left out of the checks that would depend on
 * it. loadPreloadList has to run before run, since frame names are looked up among the preloaded
 * sheets.
 */
#include "tools/contentcheck/ConfigCheck.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "Classes/Entity/Ani.h"
#include "Classes/Entity/GameEnums.h"
#include "Classes/Entity/Item.h"
#include "Classes/Entity/Monster.h"
#include "Classes/Entity/RecordMap.h"
#include "Classes/Entity/Role.h"
#include "Classes/Entity/ToolTable.h"
#include "engine/base/ContentName.h"
#include "engine/base/JsonRead.h"
#include "tools/contentcheck/GameNames.h"

namespace contentcheck {
namespace {

using Value = rapidjson::Value;

using engine::Vec2;

// These counts are exclusive upper bounds for ids that start at 0. The messages further down spell
// the highest id as plain text (22, 12, 3, 5), so a longer enum needs those texts changed too.
constexpr int kToolCount = ITEM_TYPE_COUNT;
constexpr int kSoundCount = 30;
constexpr int kProcessCount = HIT_DISINFECT + 1;
constexpr int kExpressionCount = EXPRESSION_CLOSE_EYES + 1;
// A patient may list one animation more than there are expressions to select: four are required, a
// fifth is accepted.
constexpr int kMaxExpressions = 5;
constexpr int kRoleCount = ROLE_COUNT;
constexpr int kPathCount = 6;

// The move paths of wandering monsters (zoom view, selected by "Flag") and
// germs (bacteria view, selected by "Rotation"): three relative moves each.
constexpr double kPaths[kPathCount][3][2] = {
    {{80, -280}, {200, 300}, {-280, -20}},  {{-340, -160}, {440, -100}, {-100, 260}},
    {{-300, -140}, {220, -180}, {80, 320}}, {{-320, 60}, {220, 320}, {100, -380}},
    {{200, -220}, {140, 280}, {-340, -60}}, {{240, -120}, {180, 220}, {-420, -100}},
};

// The design screen the positions are checked against.
constexpr double kScreenW = 640, kScreenH = 960;
// Top of the tool tray: monsters below it are hidden under the tools.
constexpr double kTrayTop = 170;
// The zoom view moves each monster by up to 50 units from its place.
constexpr double kZoomJitter = 50;
// Width of one tray page in the coordinates of InitPos: x from 0 to just under 640 is page 1, and
// 640 starts page 2.
constexpr double kTrayPage = 640;
constexpr int kToolsPerPage = 3;

// The role indexes the array directly, so it must be from 0 to kRoleCount - 1; the loop in
// Checker::run passes nothing else. The array takes its size from kRoleCount: a new role needs a
// name here as well, or its entry is null and checkRole would build a string from a null pointer.
const char* monsterFile(int role) {
    static const char* kFiles[kRoleCount] = {"Config/Monster.json",  "Config/Monster1.json",
                                             "Config/Monster2.json", "Config/Monster3.json",
                                             "Config/Monster4.json", "Config/Monster5.json"};
    return kFiles[role];
}

// For messages only: quotes inside the text are not escaped.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The problems the records library reports while the check reads one file
// with it: each goes to the check's list, and the keys they concern are
// kept, so that no further check is built on a value that was not read.
class Reading {
public:
    // The sink holds a reference to the list and a pointer to this object, so the list must
    // outlive the Reading and the sink must not be called after the Reading is gone.
    explicit Reading(ProblemList& problems)
        : sink_([this, &problems](const RecordProblem& p) {
              problems.add(p.file, p.key, p.message);
              failed_.insert(p.key);
          }) {}
    // A copied sink would still point at the first object and note its failed keys there, so
    // copying is ruled out.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    const RecordSink* sink() const { return &sink_; }
    // Compares the whole key text, for example "[3].Pos". Record::key therefore has to spell a key
    // just as the records library does in its problems, or a failed value would pass as read.
    bool failed(const std::string& key) const { return failed_.count(key) != 0; }

private:
    // Called by the library during a read; it both forwards the problem and fills failed_, so
    // asking failed before the read has ended gives too early an answer.
    RecordSink sink_;
    std::set<std::string> failed_;
};

// One record that the library read: where it is, whether a key of it was
// read cleanly, and a further problem of it.
class Record {
public:
    // Keeps references to the list and the Reading, so a Record is meant for use during the read
    // that made it and not for storing. The index is the record's place in the JSON array, which
    // is what a person editing the file can find, not its ID.
    Record(ProblemList& problems, const Reading& reading, std::string file, int index)
        : problems_(problems),
          reading_(reading),
          file_(std::move(file)),
          prefix_("[" + std::to_string(index) + "]") {}

    std::string key(const std::string& name) const { return prefix_ + "." + name; }
    // An empty name puts the problem on the record as a whole, "[3]", instead of on one of its
    // keys, "[3].Pos".
    void problem(const std::string& name, const std::string& message) const {
        problems_.add(file_, name.empty() ? prefix_ : key(name), message);
    }
    /// The key was present and read as its type and format say.
    bool ok(const char* name) const { return !reading_.failed(key(name)); }

private:
    ProblemList& problems_;
    const Reading& reading_;
    std::string file_;
    std::string prefix_;
};

// What is kept of a tool record. The id stays -1 until the record's own id is copied in, and the
// two lists stay empty when their key was not read cleanly.
struct ItemRec {
    int index = 0;
    int id = -1;
    std::vector<int> sounds;
    std::vector<int> anis;
};

// An entry of Ani.json with the three names that lead to a movement: the file, an armature in it
// and a movement of that armature. The names stay empty when one of the three keys failed to read.
struct AniRec {
    int index = 0;
    int id = 0;
    std::string file;
    std::string armature;
    std::string movement;
    /// The armature and movement were found.
    bool resolved = false;
};

// A patient's record as far as later checks need it. The optional fields tell "not read cleanly"
// from a real 0 or an empty list, so a check on them can be skipped without a second problem. The
// plain lists have no such state and are empty in both cases.
struct RoleRec {
    int index = 0;
    int id = -1;
    bool lock = false;
    std::vector<int> anis;
    std::vector<int> items;
    std::vector<int> inside;
    std::optional<int> itemNum;
    std::optional<int> haveInside;
    std::optional<std::vector<Vec2>> initPos, starPos, zoomItemPos, zoomStarPos;
};

// A monster whose ten keys were all read cleanly; readMonsters drops the others, so these fields
// can be used without asking Record::ok again.
struct MonsterRec {
    int index = 0;
    int scene = 0;
    int type = 0;
    int id = 0;
    std::string picture;
    Vec2 pos;
    bool visible = true;
    int done = 0;
    int flag = 0;
    int rotation = 0;
    int ani = 0;
};

// Holds what one pass over the configuration has learned. The maps fill up in the order of run,
// and later steps only look ids up in them.
class Checker {
public:
    // Both arguments are kept by reference and must outlive the checker. The index is not const
    // because it reads sheets and armature files on first use.
    Checker(AssetIndex& index, ProblemList& problems) : index_(index), problems_(problems) {}

    // The order carries meaning: tools and roles name animations, roles name tools, and checkRole
    // compares a monster file with the stored role. Moving a reader behind its users would make
    // valid ids look missing.
    void run() {
        checkMessages();
        checkText();
        readAnimations();
        checkFixedAnimations();
        readItems();
        readRoles();
        for (int role = 0; role < kRoleCount; ++role) checkRole(role);
    }

private:
    // ------------------------------------------------------------------ files

    // The document of a configuration file, or null after reporting why it cannot be read.
    std::unique_ptr<rapidjson::Document> open(const std::string& file) {
        // An empty file gets the same message as a missing one instead of a JSON syntax error at
        // its start.
        std::optional<std::string> text = index_.read(file);
        if (!text || text->empty()) {
            problems_.add(file, "", "configuration file is missing or empty");
            return nullptr;
        }
        auto doc = std::make_unique<rapidjson::Document>();
        // The position the parser fills in takes the place of the key in the problem, since no
        // record is known yet at that point.
        engine::json::SyntaxError error;
        if (!engine::json::parseText(*doc, *text, error)) {
            problems_.add(file, error.position, "not valid JSON (configuration): " + error.reason);
            return nullptr;
        }
        return doc;
    }

    // A sprite frame the game takes from its frame cache once loading is done.
    void frame(const Record& r, const char* key, const std::string& name) {
        // Preloaded frames are the only ones that count; being somewhere in the content folder is
        // not enough.
        if (index_.frame(name)) return;
        // This second lookup only serves the message. It covers sheets that have been read so far,
        // so the plain message below does not prove that the frame is nowhere in the folder.
        const std::string holder = index_.sheetHolding(name);
        if (!holder.empty())
            r.problem(key, "frame " + quoted(name) + " is in " + holder +
                               ", which Config/gather.json does not preload");
        else
            r.problem(key, "no preloaded sprite sheet has the frame " + quoted(name));
    }

    // ------------------------------------------------------------- small files

    void checkMessages() {
        const std::string file = "Config/messageBox.json";
        auto doc = open(file);
        if (!doc) return;
        if (!doc->IsObject()) {
            problems_.add(file, "", "must hold one JSON object of message texts");
            return;
        }
        // Read through a const view: its iterators compare without ambiguity in C++20.
        const rapidjson::Value& texts = *doc;
        // Every member must be a string, whether or not the game asks for it by one of the ids
        // below.
        for (auto it = texts.MemberBegin(); it != texts.MemberEnd(); ++it)
            if (!it->value.IsString()) problems_.add(file, it->name.GetString(), "must be a string");
        // These four must exist and have text. One that is present but not a string was already
        // reported by the loop above, so the test for empty text asks for the type first and does
        // not report it again.
        for (const char* id : {"Item1", "Item2", "Item3", "Item4"}) {
            auto it = texts.FindMember(id);
            if (it == texts.MemberEnd())
                problems_.add(file, id, "is missing; the game shows this message");
            else if (it->value.IsString() && it->value.GetStringLength() == 0)
                problems_.add(file, id, "is empty");
        }
    }

    // Only that the file exists, is not empty and parses: open reports those failures itself, and
    // the returned document is dropped at once.
    void checkText() { open("Config/text.json"); }

    // -------------------------------------------------------------- animations

    void readAnimations() {
        const std::string file = "Config/Ani.json";
        // Kept as a member because later checks ask whether it is null. If the file could not be
        // read, aniRef stays silent instead of reporting each animation id named by a tool, role
        // or monster.
        aniDoc_ = open(file);
        if (!aniDoc_) return;
        eachRecord<Ani>(file, aniDoc_.get(), [&](int id, const Ani& record, const Record& r, int index) {
            AniRec a;
            a.index = index;
            a.id = id;
            // The three names only make sense together, so one failed key skips the whole lookup;
            // its own problem is already on the list.
            if (r.ok("FilePath") && r.ok("FileName") && r.ok("AniName")) {
                a.file = record.FilePath, a.armature = record.FileName, a.movement = record.AniName;
                const ArmatureFile& f = index_.armatureFile(a.file);
                // Null both for an unreadable file and for an unknown armature; the tests on
                // f.readable below keep the two apart, so that only the second is blamed on this
                // record.
                const ArmatureDef* def = f.readable ? f.armature(a.armature) : nullptr;
                // An armature file that cannot be read is a problem of its own, reported there.
                if (!index_.exists(a.file))
                    r.problem("FilePath", "the armature file " + quoted(a.file) + " is missing");
                else if (f.readable && !def)
                    r.problem("FileName", a.file + " has no armature " + quoted(a.armature));
                else if (f.readable && !def->movement(a.movement))
                    r.problem("AniName",
                              "armature " + quoted(a.armature) + " has no movement " + quoted(a.movement));
                else
                    a.resolved = f.readable;
            }
            // Stored even when nothing was resolved, so that a reference to the id still counts as
            // found. Such an entry merely makes armatureOf return null, which ends the checks that
            // need its armature.
            anis_.emplace(a.id, a);
        });
    }

    // Reads a record file with the game's readers and hands each record kept
    // (the first of its id) to `check` with its place for further problems.
    template <class T, class Check>
    void eachRecord(const std::string& file, const rapidjson::Value* doc, Check check) {
        // Lives until the loop below has ended, because each Record asks it which keys failed.
        Reading reading(problems_);
        // Owns the records for the length of this call only; a callback that wants to keep a value
        // has to copy it, as the Rec structs do.
        RecordMap<T> records;
        std::map<int, int> indexOf;
        // try_emplace leaves the first index in place if an id is given twice. Problems found by
        // the callback then point at the record that was kept and not at a later duplicate.
        records.build(doc, file, reading.sink(), [&](int id, int index) { indexOf.try_emplace(id, index); });
        for (const auto& [id, record] : records) {
            const int index = indexOf[id];
            check(id, *record, Record(problems_, reading, file, index), index);
        }
    }

    // The pointer goes into the map and stays good while the entry exists, as std::map does not
    // move its elements when others are added.
    const AniRec* ani(int id) const {
        auto it = anis_.find(id);
        return it == anis_.end() ? nullptr : &it->second;
    }

    // Null means there is nothing to compare with, not that something new is wrong: the reason was
    // reported when the animation was read. Callers skip their check on null.
    const ArmatureDef* armatureOf(const AniRec& a) {
        if (!a.resolved) return nullptr;
        return index_.armatureFile(a.file).armature(a.armature);
    }

    // The animation's own movement on its own armature. checkToolAnimations and checkRoleRecord do
    // not use it, because there the movement has to exist on the armature of another animation.
    const ArmatureMovement* movementOf(const AniRec& a) {
        const ArmatureDef* def = armatureOf(a);
        return def ? def->movement(a.movement) : nullptr;
    }

    // An animation id a record names: 0 means none where `optional`.
    void aniRef(const Record& r, const char* key, int id, bool optional) {
        // For a tool or monster 0 passes, while a role's expressions are checked with optional
        // false, so there 0 is looked up like any other id.
        if ((id == 0 && optional) || !aniDoc_) return;
        if (!ani(id)) r.problem(key, "animation " + std::to_string(id) + " is not in Config/Ani.json");
    }

    void checkLoop(const std::string& file, const std::string& key, const AniRec& a, MovementRule::Loop want,
                   const std::string& why) {
        // No movement means the animation was missing or unresolved, which has been reported
        // already. Any is for rules that accept both kinds.
        const ArmatureMovement* m = movementOf(a);
        if (!m || want == MovementRule::Loop::Any) return;
        const bool loops = want == MovementRule::Loop::Loops;
        if (m->loop != loops)
            problems_.add(file, key,
                          "movement " + quoted(a.movement) + " of " + quoted(a.armature) +
                              (m->loop ? " loops" : " plays once") + "; " + why);
    }

    // Checks the animations that the program refers to by a fixed id rather than through a record.
    // Each rule from GameNames lists the movements and frame events that its use depends on.
    void checkFixedAnimations() {
        if (!aniDoc_) return;  // its one problem is said
        const std::string file = "Config/Ani.json";
        for (const AnimationRule& rule : GameNames::animations()) {
            const AniRec* a = ani(rule.aniId);
            // Keyed by ID instead of by array index, since a missing animation has no place in the
            // file.
            const std::string key = "ID " + std::to_string(rule.aniId);
            if (!a) {
                problems_.add(file, key, "is missing; it is " + rule.use);
                continue;
            }
            const ArmatureDef* def = armatureOf(*a);
            // The animation exists but its armature was not found; readAnimations has said why.
            if (!def) continue;
            for (const MovementRule& m : rule.movements) {
                // A rule without a movement name speaks of the movement that Ani.json gives for
                // this id. With a name, the rule means a further movement of the same armature,
                // which is looked up below.
                if (m.name.empty()) {
                    checkLoop(file, key, *a, m.loop, rule.use + " waits for it to complete");
                    continue;
                }
                const ArmatureMovement* found = def->movement(m.name);
                if (!found) {
                    problems_.add(file, key,
                                  "armature " + quoted(a->armature) + " has no movement " + quoted(m.name) +
                                      ", which " + rule.use + " plays");
                } else if (m.loop != MovementRule::Loop::Any &&
                           found->loop != (m.loop == MovementRule::Loop::Loops)) {
                    problems_.add(file, key,
                                  "movement " + quoted(m.name) + " of " + quoted(a->armature) + " must " +
                                      (m.loop == MovementRule::Loop::Loops ? "loop" : "play once") + " for " +
                                      rule.use);
                }
            }
            for (const std::string& e : rule.events) {
                // Frame events are looked for in the animation's own movement, not in the other
                // movements that the rule names.
                const ArmatureMovement* m = def->movement(a->movement);
                if (m && std::find(m->events.begin(), m->events.end(), e) == m->events.end())
                    problems_.add(file, key,
                                  "movement " + quoted(a->movement) + " has no frame event " + quoted(e) +
                                      ", which " + rule.use + " listens for");
            }
        }
    }

    // ------------------------------------------------------------------- tools

    static bool hits(int tool) {
        // Band-aids and gauzes cover through their chooser; the magnifier and
        // microscope open views. Every other tool hits through its animation.
        const ToolAction action = toolRow(tool).action;
        // Callers pass only ids that readItems has found to be from 0 to 22.
        return action != ToolAction::Chooser && action != ToolAction::OpenView;
    }

    void readItems() {
        const std::string file = "Config/Item.json";
        auto doc = open(file);
        // Set before the early return, so that roles can tell "this tool has no record" from "the
        // tool file could not be read". In the second case they do not report their tools one by
        // one.
        itemsRead_ = doc != nullptr;
        if (!doc) return;
        eachRecord<Item>(file, doc.get(), [&](int id, const Item& it, const Record& r, int index) {
            ItemRec item;
            item.index = index;
            // The fields are checked before the ID, so a record with a bad ID still has its other
            // mistakes listed in the same run.
            if (r.ok("Tips")) frame(r, "Tips", it.Tips);
            if (r.ok("Image")) frame(r, "Image", it.Image);
            if (r.ok("MonsterTpye") && (it.MonsterTpye < 0 || it.MonsterTpye >= kToolCount))
                r.problem("MonsterTpye", "must be a monster type from 0 to 22");
            if (r.ok("Trigger") && (it.Trigger.size.width <= 0 || it.Trigger.size.height <= 0))
                r.problem("Trigger", "is empty, so the tool never touches a monster");
            if (r.ok("ProcessId") && (it.ProcessId < 0 || it.ProcessId >= kProcessCount))
                r.problem("ProcessId", "must be a treatment process from 0 to 12");
            if (r.ok("RoleAniType") && (it.RoleAniType < 0 || it.RoleAniType >= kExpressionCount))
                r.problem("RoleAniType", "must be an expression from 0 to 3");
            // A list of the wrong length is reported, and its entries are still checked one by
            // one. Sounds 0 and 1 are refused like 30, because effects start at 2; -1 stands for
            // no sound.
            if (r.ok("SoundID")) {
                if (it.SoundID.size() != 3)
                    r.problem("SoundID", "must list three sounds: touch, hit, trigger (-1 for none)");
                for (int sound : it.SoundID)
                    if (sound != -1 && (sound < 2 || sound >= kSoundCount))
                        r.problem("SoundID", "sound " + std::to_string(sound) +
                                                 " is not an effect; use 2 to 29, or -1 for none");
            }
            item.id = id;
            // Must come before the code below: checkToolAnimations looks up the tool's row by this
            // id, and items_ holds tool types from 0 to 22 only.
            if (item.id < 0 || item.id >= kToolCount) {
                r.problem("ID", "must be a tool type from 0 to 22");
                return;
            }
            if (r.ok("AniID")) {
                item.anis = it.AniID;
                checkToolAnimations(r, item);
            }
            if (r.ok("SoundID")) item.sounds = it.SoundID;
            // Stored in spite of other problems, so that roles naming the tool do not also report
            // it as missing.
            items_.emplace(item.id, item);
        });
        // Looks at what was stored, so a record refused for its ID leaves its intended tool
        // reported here as well. The key is empty because there is no record to point at.
        for (int t = 0; t < kToolCount; ++t)
            if (!items_.count(t)) problems_.add(file, "", "tool " + std::to_string(t) + " has no record");
    }

    // The list is read by position: 0 normal, 1 trigger, 2 hit, 3 release. Each return ends the
    // checks that would need what was just found missing.
    void checkToolAnimations(const Record& r, const ItemRec& item) {
        const std::vector<int>& a = item.anis;
        if (a.size() != 4) {
            r.problem("AniID", "must list four animations: normal, trigger, hit, release (0 for none)");
            return;
        }
        // 0 is allowed in any of the four places at this point; the next test then demands the
        // normal and hit entries from tools that need them.
        for (int id : a) aniRef(r, "AniID", id, true);
        if (hits(item.id) && (a[0] == 0 || a[2] == 0)) {
            r.problem("AniID",
                      "the tool hits through its animation, so it needs a normal and a hit animation");
            return;
        }
        // Null when the normal animation is absent or unresolved. Without its armature there is
        // nothing to look the other movements up in.
        const AniRec* normal = ani(a[0]);
        const ArmatureDef* def = normal ? armatureOf(*normal) : nullptr;
        if (!def) return;
        // Trigger, hit and release are played on the armature built from the normal animation.
        for (int k = 1; k < 4; ++k) {
            // An id that is not in Ani.json was reported by aniRef above, so it is passed over
            // here.
            const AniRec* other = a[k] ? ani(a[k]) : nullptr;
            if (other && !def->movement(other->movement))
                r.problem("AniID", "armature " + quoted(normal->armature) + " (animation " +
                                       std::to_string(a[0]) + ") has no movement " + quoted(other->movement) +
                                       " of animation " + std::to_string(a[k]));
        }
        // The loop flag is taken from the movement on the normal animation's armature, since that
        // is where the hit is played. The armature named by the hit animation itself does not
        // matter. A movement missing there was reported just above.
        if (const AniRec* hit = a[2] ? ani(a[2]) : nullptr; hit && def->movement(hit->movement)) {
            // Tools marked this way score when the loop comes round, so a looping hit movement is
            // right for them. Any other tool waits for the movement to complete, and a looping one
            // never does.
            const bool loopsByDesign = toolRow(item.id).scoresAtLoopEnd;
            const ArmatureMovement* m = def->movement(hit->movement);
            if (!loopsByDesign && m->loop)
                r.problem("AniID", "hit movement " + quoted(hit->movement) +
                                       " loops; this tool counts a hit only when its hit movement completes");
        }
    }

    // ------------------------------------------------------------------- roles

    void readRoles() {
        const std::string file = "Config/Role.json";
        auto doc = open(file);
        if (!doc) return;
        eachRecord<Role>(file, doc.get(), [&](int id, const Role& it, const Record& r, int index) {
            RoleRec role;
            role.index = index;
            // Pairs each JSON key with the field it was read into, so that one loop can check the
            // four pictures.
            const std::pair<const char*, const std::string*> frames[] = {{"CheckImg", &it.CheckImg},
                                                                         {"unCheckImg", &it.unCheckImg},
                                                                         {"CaseImg", &it.CaseImg},
                                                                         {"PerfectImg", &it.PerfectImg}};
            for (const auto& [key, name] : frames)
                if (r.ok(key)) frame(r, key, *name);
            // These six are set only after a clean read. A failed key leaves its optional empty,
            // and the count and position checks then skip it.
            if (r.ok("ItemNum")) role.itemNum = it.ItemNum;
            if (r.ok("HaveInsideItem")) role.haveInside = it.HaveInsideItem ? 1 : 0;
            if (r.ok("InitPos")) role.initPos = it.InitPos;
            if (r.ok("StarPos")) role.starPos = it.StarPos;
            if (r.ok("ZoomItemPos")) role.zoomItemPos = it.ZoomItemPos;
            if (r.ok("ZoomStarPos")) role.zoomStarPos = it.ZoomStarPos;
            role.id = id;
            // roles_ is keyed by role number and used for the file names and loops from 0 to 5, so
            // a record outside that range is checked this far and then dropped.
            if (role.id < 0 || role.id >= kRoleCount) {
                r.problem("ID", "must be a role from 0 to 5");
                return;
            }
            role.lock = it.Lock;
            if (role.id == 0 && role.lock)
                r.problem("Lock", "role 0 must be unlocked: no other role can be played first");
            if (r.ok("Ani")) role.anis = it.Ani;
            if (r.ok("ItemID")) role.items = it.ItemID;
            if (r.ok("InsideItemID")) role.inside = it.InsideItemID;
            // Needs role.id and the lists above to be filled in, and the tools and animations to
            // have been read.
            checkRoleRecord(r, role);
            // Stored even if the record has problems, so that the patient's monster file is still
            // compared with it in checkRole.
            roles_.emplace(role.id, role);
        });
        for (int role = 0; role < kRoleCount; ++role)
            if (!roles_.count(role))
                problems_.add(file, "", "role " + std::to_string(role) + " has no record");
    }

    // NOLINTNEXTLINE(readability-function-size): one check per field of a patient's record.
    void checkRoleRecord(const Record& r, const RoleRec& role) {
        // Expressions: one animation per face, all played on the armature of the first.
        if (role.anis.size() < kExpressionCount || role.anis.size() > kMaxExpressions)
            r.problem("Ani", "must list 4 or 5 animations: normal, sad, happy, blink");
        // Each expression must name an existing animation; there is no "none" here.
        for (int id : role.anis) aniRef(r, "Ani", id, false);
        // The armature of the first expression is the one the patient is built from, so the bones
        // and the movements of all the other expressions are looked for on it.
        const AniRec* first = role.anis.empty() ? nullptr : ani(role.anis[0]);
        if (const ArmatureDef* def = first ? armatureOf(*first) : nullptr) {
            for (const std::string& bone : GameNames::patientBones())
                if (!def->bone(bone))
                    r.problem("Ani", "armature " + quoted(first->armature) + " has no bone " + quoted(bone) +
                                         "; the patient's eyes follow the finger with it");
            // Starts at the first expression too: its movement is known to exist on its own
            // armature, but it must not loop either.
            for (size_t e = 0; e < role.anis.size(); ++e) {
                const AniRec* a = ani(role.anis[e]);
                if (!a) continue;
                // Looked up by name on the first armature. An animation that is valid in its own
                // file therefore still fails here if its movement belongs to a different armature
                // only.
                const ArmatureMovement* m = def->movement(a->movement);
                if (!m)
                    r.problem("Ani", "armature " + quoted(first->armature) + " has no movement " +
                                         quoted(a->movement) + " of animation " + std::to_string(a->id));
                else if (m->loop)
                    r.problem("Ani", "movement " + quoted(a->movement) +
                                         " loops; the patient only goes idle when an expression completes");
            }
        }

        // Shared by the two loops below, so a tool listed both on the tray and in the zoom view is
        // reported too, under InsideItemID.
        std::set<int> seen;
        for (int t : role.items) {
            if (!items_.count(t) && itemsRead_)
                r.problem("ItemID", "tool " + std::to_string(t) + " has no record in Config/Item.json");
            else if (toolRow(t).inZoomView)
                r.problem("ItemID",
                          "tool " + std::to_string(t) + " belongs to the zoom view; put it in InsideItemID");
            if (!seen.insert(t).second)
                r.problem("ItemID", "tool " + std::to_string(t) + " is on the tray twice");
        }
        for (int t : role.inside) {
            if (!items_.count(t) && itemsRead_)
                r.problem("InsideItemID", "tool " + std::to_string(t) + " has no record in Config/Item.json");
            else if (toolRow(t).action == ToolAction::OpenView)
                r.problem("InsideItemID",
                          "tool " + std::to_string(t) + " cannot be used inside the zoom view");
            if (!seen.insert(t).second)
                r.problem("InsideItemID", "tool " + std::to_string(t) + " is listed twice");
        }
        // The tray's magnifier is the way into the zoom view, so without it the tools listed there
        // could not be reached.
        const bool hasMagnifier = std::count(role.items.begin(), role.items.end(), ITEM_MAGNIFIER) > 0;
        if (!role.inside.empty() && !hasMagnifier)
            r.problem("InsideItemID", "the zoom view's tools need the magnifier (17) on the tray to open it");
        // The flag and the list must agree. A flag of 1 with an empty list and a flag of 0 with
        // tools listed are both reported, each with its own text.
        if (role.haveInside && (*role.haveInside != 0) != !role.inside.empty())
            r.problem("HaveInsideItem", role.inside.empty() ? "is set but InsideItemID is empty"
                                                            : "must be 1 when InsideItemID lists tools");

        auto enough = [&](const char* key, const std::optional<std::vector<Vec2>>& list, size_t need,
                          const char* of) {
            // Points are matched to tools by position in the list, so there must be at least one
            // each; extra points are accepted. Seven tools with six points are reported, seven
            // with nine are not.
            if (list && list->size() < need)
                r.problem(key, "has " + std::to_string(list->size()) + " points for " + std::to_string(need) +
                                   " " + of);
        };
        enough("InitPos", role.initPos, role.items.size(), "tray tools");
        enough("StarPos", role.starPos, role.items.size(), "tray tools");
        enough("ZoomItemPos", role.zoomItemPos, role.inside.size(), "zoom tools");
        enough("ZoomStarPos", role.zoomStarPos, role.inside.size(), "zoom tools");

        // Paging: one page per three tray pictures, plus one for the zoom view;
        // the next button on the last page leaves for the decoration stage.
        const int pages =
            static_cast<int>(role.items.size()) / kToolsPerPage + (role.haveInside.value_or(0) ? 1 : 0);
        // The division drops the remainder: two tools give 0 pages, three give 1, and seven with a
        // zoom view give 2 + 1 = 3. A result of 0 means there is no last page on which the next
        // button could leave.
        if (pages == 0)
            r.problem("ItemID",
                      "with fewer than 3 tools and no zoom view the next button never leaves the treatment");
        // With too few points the loop would read past the end of the list; that case was reported
        // by enough above.
        if (role.initPos && role.initPos->size() >= role.items.size()) {
            for (size_t i = 0; i < role.items.size(); ++i) {
                const Vec2 p = (*role.initPos)[i];
                // Floor rather than a cast, so that negative positions do not land on page 1: x =
                // 639 gives page 1, x = 700 gives page 2 and x = -10 gives page 0.
                const int page = static_cast<int>(std::floor(p.x / kTrayPage)) + 1;
                if (toolRow(role.items[i]).staysOnPageTurn && page != 1)
                    r.problem("InitPos",
                              "the microscope stays put when the tray pages, so it must stand on page 1");
                else if (p.x < 0 || (pages > 0 && page > pages))
                    r.problem("InitPos", "tool " + std::to_string(role.items[i]) + " stands on page " +
                                             std::to_string(page) + " but the tray has " +
                                             std::to_string(pages) + (pages == 1 ? " page" : " pages"));
            }
        }
        // The same guard as for InitPos: the points are read only when there is one for each zoom
        // tool.
        if (role.zoomItemPos && role.zoomItemPos->size() >= role.inside.size())
            for (size_t i = 0; i < role.inside.size(); ++i) {
                const Vec2 p = (*role.zoomItemPos)[i];
                // Positions in the zoom view are plain screen positions without pages. The edges
                // count as inside, so 0 and 640 are both accepted for x.
                if (p.x < 0 || p.x > kScreenW || p.y < 0 || p.y > kScreenH)
                    r.problem("ZoomItemPos",
                              "zoom tool " + std::to_string(role.inside[i]) + " stands off the screen");
            }
        if (role.itemNum && *role.itemNum < 1) r.problem("ItemNum", "must be 1 or more");
    }

    // ---------------------------------------------------------------- monsters

    std::optional<std::vector<MonsterRec>> readMonsters(const std::string& file) {
        // Gathers the monsters that were read whole. Mistakes found on the way are reported, but
        // only an unreadable key or a type out of range keeps a monster out of the result.
        std::vector<MonsterRec> out;
        auto doc = open(file);
        // No value means the file could not be read, which is different from an empty list:
        // checkRole stops for the first, but for the second goes on to report tools with nothing
        // to treat.
        if (!doc) return std::nullopt;
        Reading reading(problems_);
        // Runs parallel to the list of monsters: indices[i] is the place in the file of
        // monsters[i], which the problem keys need.
        std::vector<int> indices;
        std::vector<std::unique_ptr<Monster>> monsters =
            Monster::readAll(doc.get(), file, reading.sink(), &indices);
        std::set<std::tuple<int, int, int>> ids;
        std::set<int> waterIds;
        for (size_t i = 0; i < monsters.size(); ++i) {
            const Monster& it = *monsters[i];
            Record r(problems_, reading, file, indices[i]);
            if (r.ok("LastOpacity") && it.LastOpacity > 100)
                r.problem("LastOpacity", "must be a percentage up to 100, or -1 for none");
            if (r.ok("InitOpacity") && (it.InitOpacity < 0 || it.InitOpacity > 100))
                r.problem("InitOpacity", "must be a percentage from 0 to 100");
            if (r.ok("AniID")) aniRef(r, "AniID", it.AniID, true);
            // The opacity keys are not among those required here, so a monster with a bad opacity
            // is still kept and counted.
            bool whole = true;
            for (const char* key : {"SceneID", "Type", "ID", "Picture", "Pos", "Visible", "DoneNum", "Flag",
                                    "Rotation", "AniID"})
                whole = whole && r.ok(key);
            // An incomplete monster is also missing from the counts in checkRole, so a tool that
            // only it needed may be reported there as having no monster.
            if (!whole) continue;
            // Has to come before checkMonster, which looks up the tool row of this type. Monster
            // types and tool types share one numbering.
            if (it.Type < 0 || it.Type >= kToolCount) {
                r.problem("Type", "must be a monster type from 0 to 22");
                continue;
            }
            // View, type and ID together identify a monster. The same ID is fine for another type
            // or in another view.
            if (!ids.insert({it.SceneID, it.Type, it.ID}).second)
                r.problem("ID", "another monster of view " + std::to_string(it.SceneID) + " and type " +
                                    std::to_string(it.Type) + " has ID " + std::to_string(it.ID) +
                                    "; removing one removes both");
            // Stricter than the test above, because the view is left out: water drops with ID 3 in
            // view 0 and in view 1 pass that test but are reported here.
            if (it.Type == MONSTER_WATER && !waterIds.insert(it.ID).second)
                r.problem("ID", "another water drop has ID " + std::to_string(it.ID) +
                                    "; the shower tells drops apart by ID");
            MonsterRec m;
            m.index = indices[i];
            m.scene = it.SceneID, m.type = it.Type, m.id = it.ID, m.picture = it.Picture, m.pos = it.Pos;
            m.visible = it.Visible, m.done = it.DoneNum, m.flag = it.Flag, m.rotation = it.Rotation;
            m.ani = it.AniID;
            checkMonster(r, m);
            out.push_back(m);
        }
        return out;
    }

    // Checks that need nothing but this monster. What depends on the role's tools or on other
    // monsters is left to checkRole.
    void checkMonster(const Record& r, const MonsterRec& m) {
        // A marker opens a view instead of being treated, so it may go without a picture, but it
        // must have an animation.
        const bool marker = toolRow(m.type).action == ToolAction::OpenView;
        // The text "null" in the file stands for no picture; it is not looked up as a frame name.
        if (m.picture == "null") {
            if (!marker) r.problem("Picture", "a monster without a picture ignores every hit");
        } else {
            frame(r, "Picture", m.picture);
        }
        if (m.done < 1)
            r.problem("DoneNum", "must be 1 or more: a monster needing no hits is never finished");
        // Four kinds are shown through an animation: markers, monsters of the animated type,
        // everything in the germ views, and the zoom monsters whose tool kills germs.
        const bool needsAni = marker || m.type == MONSTER_ANIMATED || m.scene >= MONSTER_SCENE_BACTERIA_A ||
                              (m.scene == MONSTER_SCENE_ZOOM && toolRow(m.type).killsGerms);
        if (needsAni && m.ani == 0)
            r.problem("AniID", "this monster is shown by its animation and needs one");
        // The magnifier's number is also the type of its marker. For a marker, Flag holds the view
        // that it opens; for a wandering zoom monster the same field selects a path.
        if (m.type == ITEM_MAGNIFIER) {
            if (m.scene != MONSTER_SCENE_MAIN)
                r.problem("SceneID", "a magnifier marker sits on the hand (view 0)");
            if (m.flag != MONSTER_SCENE_ZOOM)
                r.problem("Flag", "a magnifier marker opens the zoom view: Flag must be 1");
        }
        if (m.type == ITEM_MICROSCOPE) {
            if (m.scene != MONSTER_SCENE_MAIN)
                r.problem("SceneID", "a microscope marker sits on the hand (view 0)");
            if (m.flag != MONSTER_SCENE_BACTERIA_A && m.flag != MONSTER_SCENE_BACTERIA_B)
                r.problem("Flag", "a microscope marker opens a germ view: Flag must be 2 or 3");
        }
        // These three names are matched as text, so a renamed picture has to be changed here as
        // well.
        if (toolRow(m.type).action == ToolAction::Shake && m.picture != "mao1.png" &&
            m.picture != "mao2.png" && m.picture != "mao3.png")
            r.problem("Picture",
                      "the shake tool only knows how to reach \"mao1.png\", \"mao2.png\" and \"mao3.png\"");
        // The germ views are the highest scene numbers, so this covers both of them.
        if (m.scene >= MONSTER_SCENE_BACTERIA_A) {
            if (m.type != MONSTER_ANIMATED)
                r.problem("Type", "germs fade their animation, which only type 19 shows; use type 19");
            // Tested first because checkPath uses the number as an index into kPaths.
            if (m.rotation < 0 || m.rotation >= kPathCount)
                r.problem("Rotation", "selects the germ's path: 0 to 5");
            else
                checkPath(r, "Pos", m.pos, m.rotation, 0, kScreenH, 0, "germ");
        }
        // Pos is measured from the screen centre in the zoom view, while checkPath works in screen
        // coordinates from the lower left. Half the screen is added, so (0, 0) starts at (320,
        // 480). Germ positions are passed on unchanged.
        if (m.scene == MONSTER_SCENE_ZOOM && toolRow(m.type).killsGerms) {
            if (m.flag < 0 || m.flag >= kPathCount)
                r.problem("Flag", "selects the wandering path: 0 to 5");
            else
                checkPath(r, "Pos",
                          Vec2(m.pos.x + static_cast<float>(kScreenW / 2),
                               m.pos.y + static_cast<float>(kScreenH / 2)),
                          m.flag, kTrayTop, kScreenH, kZoomJitter, "wandering monster");
        }
        const double x = m.pos.x, y = m.pos.y;
        // With the patient's centre as origin the screen reaches from -320 to 320 in x. The lower
        // y limit is the tray's top, 170 - 480 = -310, and the upper one is 480.
        if (m.scene == MONSTER_SCENE_MAIN &&
            (std::abs(x) > kScreenW / 2 || y < kTrayTop - kScreenH / 2 || y > kScreenH / 2))
            r.problem("Pos", "(" + number(x) + ", " + number(y) +
                                 ") from the patient's centre lies off the hand: keep x within ±320 and y "
                                 "within -310 … 480");
        // The same area, narrowed by 50 on each side for the shift the game adds: x from -270 to
        // 270 and y from -260 to 430. Wandering monsters are left out because checkPath has
        // already tested their corners with that shift.
        if (m.scene == MONSTER_SCENE_ZOOM && !toolRow(m.type).killsGerms &&
            (std::abs(x) + kZoomJitter > kScreenW / 2 || y - kZoomJitter < kTrayTop - kScreenH / 2 ||
             y + kZoomJitter > kScreenH / 2))
            r.problem(
                "Pos",
                "(" + number(x) + ", " + number(y) +
                    ") from the screen centre can land off the zoom view (monsters move up to 50 from it)");
    }

    // Every corner of a closed path, from `start`, stays inside the view.
    void checkPath(const Record& r, const char* key, Vec2 start, int path, double bottom, double top,
                   double jitter, const char* what) {
        // The three moves of each path add up to zero, so the last corner is the start itself and
        // needs no test of its own. From (300, 400) path 0 visits (380, 120) and (580, 420) and
        // returns, all inside a germ view; path 1 goes to (-40, 240) first and is reported.
        double px = start.x, py = start.y;
        for (const auto& move : kPaths[path]) {
            px += move[0], py += move[1];
            // The jitter shrinks the view on all sides. For a wandering monster with 50, x must
            // stay from 50 to 590 and y from 220 to 910.
            if (px - jitter < 0 || px + jitter > kScreenW || py - jitter < bottom || py + jitter > top) {
                r.problem(key, std::string("the ") + what + "'s path " + std::to_string(path) +
                                   " leaves the view at (" + number(px) + ", " + number(py) + ")");
                // One problem per path is enough: the corners after the first bad one depend on
                // the same start.
                return;
            }
        }
    }

    // ---------------------------------------------------- a patient as a whole

    // NOLINTNEXTLINE(readability-function-size): the cross-file checks of one patient, one after another.
    void checkRole(int roleId) {
        const std::string file = monsterFile(roleId);
        // Read before the role is looked up, so the mistakes inside the monster file are reported
        // even for a role that has no usable record.
        std::optional<std::vector<MonsterRec>> read = readMonsters(file);
        auto it = roles_.find(roleId);
        // Without the monster file only its own problem is said.
        if (it == roles_.end() || !read) return;
        const std::vector<MonsterRec>& monsters = *read;
        const RoleRec& role = it->second;
        const std::string roleFile = "Config/Role.json";
        const std::string roleKey = "[" + std::to_string(role.index) + "]";
        auto onTray = [&](int t) { return std::count(role.items.begin(), role.items.end(), t) > 0; };
        auto inZoom = [&](int t) { return std::count(role.inside.begin(), role.inside.end(), t) > 0; };
        // Counts the monsters of one view; a negative type matches all types, so
        // count(MONSTER_SCENE_ZOOM, -1) asks whether the zoom view has anything in it.
        auto count = [&](int scene, int type) {
            return std::count_if(monsters.begin(), monsters.end(), [&](const MonsterRec& m) {
                return m.scene == scene && (type < 0 || m.type == type);
            });
        };
        // Rebuilds the key from the stored index, since the Record used while reading is gone by
        // now.
        auto problem = [&](const MonsterRec& m, const char* key, const std::string& message) {
            problems_.add(file, "[" + std::to_string(m.index) + "]." + key, message);
        };
        const std::string of = " of role " + std::to_string(roleId);

        for (const MonsterRec& m : monsters) {
            // A tool treats the monsters whose type equals its own number, so a type with no such
            // tool on the tray could not be treated.
            if (m.scene == MONSTER_SCENE_MAIN && !onTray(m.type))
                problem(m, "Type", "no tool on the tray" + of + " treats type " + std::to_string(m.type));
            if (m.scene == MONSTER_SCENE_ZOOM && !inZoom(m.type))
                problem(m, "Type", "no zoom tool" + of + " treats type " + std::to_string(m.type));
            // A germ view is reached through a microscope marker whose Flag is that view's number,
            // so a marker for view 2 does not help germs in view 3.
            if (m.scene >= MONSTER_SCENE_BACTERIA_A &&
                std::none_of(monsters.begin(), monsters.end(), [&](const MonsterRec& k) {
                    return k.scene == MONSTER_SCENE_MAIN && k.type == ITEM_MICROSCOPE && k.flag == m.scene;
                }))
                problem(m, "SceneID",
                        "no microscope marker on the hand opens germ view " + std::to_string(m.scene) +
                            ", so it is never cleared");
            // The opposite direction of the test above: a marker that leads to a view without
            // germs.
            if (m.type == ITEM_MICROSCOPE && m.scene == MONSTER_SCENE_MAIN && count(m.flag, -1) == 0)
                problem(m, "Flag", "germ view " + std::to_string(m.flag) + " has no germs");
            // From here on only monsters that start hidden on the hand are looked at.
            if (m.scene != MONSTER_SCENE_MAIN || m.visible) continue;
            // Hidden monsters are shown by what happens to other monsters; without that they stay hidden.
            if (m.type == ITEM_WIPE) {
                // The hand is split at x = 0, and 0 itself counts as right. Both sides of the
                // comparison below use the same rule.
                const bool right = m.pos.x >= 0;
                const bool showered = std::any_of(monsters.begin(), monsters.end(), [&](const MonsterRec& s) {
                    return s.scene == MONSTER_SCENE_MAIN && s.type == ITEM_SHOWER && (s.pos.x >= 0) == right;
                });
                if (!showered)
                    problem(m, "Visible",
                            std::string("the drop only appears when the shower treats a monster in the ") +
                                (right ? "right" : "left") + " half of the hand, and there is none");
            } else if (m.type == ITEM_GAUZE_SCRAPE) {
                if (count(MONSTER_SCENE_MAIN, ITEM_POTION) == 0)
                    problem(m, "Visible", "only a finished potion monster shows it");
            } else if (m.type == ITEM_GAUZE_SCRATCH) {
                if (count(MONSTER_SCENE_MAIN, ITEM_COTTON) == 0)
                    problem(m, "Visible", "only a finished cotton monster shows it");
            } else if (m.type != MONSTER_ANIMATED) {
                // Reached by the types without a case of their own above; the animated type is
                // exempt.
                problem(m, "Visible", "nothing shows this monster while it is hidden");
            }
        }

        // Every tool must have something to treat, or it is never finished.
        int finishable = 0;
        // The magnifier is a special case: it needs its marker on the hand and also at least one
        // monster in the view behind it. Every other tray tool only needs a monster of its own
        // type on the hand.
        for (int t : role.items) {
            const bool ok = t == ITEM_MAGNIFIER ? count(MONSTER_SCENE_MAIN, ITEM_MAGNIFIER) > 0 &&
                                                      count(MONSTER_SCENE_ZOOM, -1) > 0
                                                : count(MONSTER_SCENE_MAIN, t) > 0;
            if (ok)
                ++finishable;
            else if (t == ITEM_MAGNIFIER)
                problems_.add(
                    roleFile, roleKey + ".ItemID",
                    "the magnifier needs a marker (type 17) on the hand and monsters in the zoom view");
            else
                problems_.add(roleFile, roleKey + ".ItemID",
                              "tool " + std::to_string(t) + " has no monster on the hand in " + file);
        }
        // Zoom tools are counted against monsters in the zoom view only; one of the same type on
        // the hand does not help them.
        for (int t : role.inside) {
            if (count(MONSTER_SCENE_ZOOM, t) > 0)
                ++finishable;
            else
                problems_.add(
                    roleFile, roleKey + ".InsideItemID",
                    "zoom tool " + std::to_string(t) + " has no monster in the zoom view in " + file);
        }
        if (count(MONSTER_SCENE_ZOOM, -1) > 0 && !onTray(ITEM_MAGNIFIER))
            problems_.add(file, "",
                          "the zoom view has monsters but role " + std::to_string(roleId) +
                              " has no magnifier (17) on its tray");

        // Tools that wait for another one: the other must be on the same tray.
        for (const ToolRow& tool : tooltable::kRows)
            if (tool.prerequisite >= 0 && onTray(tool.type) && !onTray(tool.prerequisite))
                problems_.add(roleFile, roleKey + ".ItemID",
                              "tool " + std::to_string(tool.type) + " can only be used after tool " +
                                  std::to_string(tool.prerequisite) + ", which is not on the tray");

        // ItemNum is how many finished tools the treatment waits for. With six tray tools, one of
        // them without a monster, and two usable zoom tools, 7 can be finished: 7 is accepted and
        // 8 is reported. A smaller number is fine.
        if (role.itemNum && *role.itemNum > finishable)
            problems_.add(roleFile, roleKey + ".ItemNum",
                          "needs " + std::to_string(*role.itemNum) + " finished tools but only " +
                              std::to_string(finishable) +
                              " can be finished, so the treatment never completes");
    }

    AssetIndex& index_;
    ProblemList& problems_;
    // After readAnimations only whether it is null still matters.
    std::unique_ptr<rapidjson::Document> aniDoc_;
    // By animation ID, unresolved entries included.
    std::map<int, AniRec> anis_;
    std::map<int, ItemRec> items_;
    // Needed beside items_ because an empty map could also come from a file that was read but held
    // no usable record.
    bool itemsRead_ = false;
    std::map<int, RoleRec> roles_;
};

}  // namespace

// Only stores the references; nothing is read until one of the two methods is called.
ConfigCheck::ConfigCheck(AssetIndex& index, ProblemList& problems) : index_(index), problems_(problems) {}

// Fills the index with the sheets that the game has loaded, so that Checker can tell a usable
// frame from one that merely exists. It has to be called before run, or frame names would be
// looked up in an empty cache.
void ConfigCheck::loadPreloadList() {
    // The loading sheet is preloaded without asking whether it exists, while scene sheets that are
    // absent are passed over here without a problem.
    index_.preload(GameNames::loadingSheet());
    for (const std::string& sheet : GameNames::sceneSheets())
        if (index_.exists(sheet)) index_.preload(sheet);
    const std::string file = "Config/gather.json";
    std::optional<std::string> text = index_.read(file);
    if (!text || text->empty()) {
        problems_.add(file, "", "configuration file is missing or empty");
        // Without the list it is unknown which frames the game has, so the index is told to accept
        // any name; otherwise this single fault would be followed by one for each picture.
        index_.forgetFrames();
        return;
    }
    rapidjson::Document doc;
    engine::json::SyntaxError error;
    if (!engine::json::parseText(doc, *text, error)) {
        problems_.add(file, error.position, "not valid JSON (configuration): " + error.reason);
        index_.forgetFrames();
        return;
    }
    if (!doc.IsArray()) {
        problems_.add(file, "", "must hold a JSON array of {\"File\": sheet}");
        return;
    }
    // A bad entry is reported and skipped, and the remaining sheets are still preloaded, so one
    // mistake does not make the frames of the others look missing.
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const std::string key = "[" + std::to_string(i) + "].File";
        if (!doc[i].IsObject()) {
            problems_.add(file, "[" + std::to_string(i) + "]", "must be an object");
            continue;
        }
        const rapidjson::Value& record = doc[i];
        auto it = record.FindMember("File");
        if (it == record.MemberEnd()) {
            problems_.add(file, key, "is missing");
            continue;
        }
        if (!it->value.IsString()) {
            problems_.add(file, key, "must be a string");
            continue;
        }
        const std::string plist = it->value.GetString();
        // Asked before exists, so that a name leading outside the content folder is refused by its
        // form and never looked up on disk.
        if (!engine::isContentName(plist)) {
            problems_.add(file, key, quoted(plist) + " " + engine::kOutsideAssets);
            continue;
        }
        if (!index_.exists(plist)) {
            problems_.add(file, key, "the sheet " + quoted(plist) + " is missing");
            continue;
        }
        // A sheet that cannot be read is a problem of its own file, reported there.
        index_.preload(plist);
    }
}

// A new Checker for each call, so nothing learned in one run carries over to the next; the
// preloaded sheets stay in the index.
void ConfigCheck::run() { Checker(index_, problems_).run(); }

}  // namespace contentcheck
