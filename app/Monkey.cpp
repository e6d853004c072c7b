#include "app/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Classes/GUI/Form.h"
#include "Classes/LumJni.h"
#include "Classes/UIManager.h"
#include "app/SceneQuery.h"
#include "app/ShakeBurst.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"

namespace app {

namespace {

constexpr int kFinger = 0;
constexpr int kSecondFinger = 1;
// Where a dragged tool touches: a little above the finger.
constexpr float kToolLift = 10;

// The buttons that lead on from a screen: start, the middle card, the
// tray's next page, the case card's close, next, the decoration tools and
// the photo buttons, the menu, the answers of a question. Chooser tiles
// ("Button_0N") count too.
bool leadsOn(const std::string& name) {
    static const char* const kNames[] = {
        "Button_start",  "Image_current",   "Button_right",   "Button_close",  "Button_Next",
        "Button_next",   "Button_draw",     "Button_picture", "Button_1",      "Button_eraser",
        "Button_return", "Button_ornament", "Button_xiangji", "Button_photos", "Button_open",
        "Button_yes",    "Button_no"};
    for (const char* known : kNames)
        if (name == known) return true;
    return name.size() == 9 && name.rfind("Button_0", 0) == 0 && name[8] >= '1' && name[8] <= '9';
}

// "monster-TOOL-N": a monster the tool tagged TOOL treats; -1 for other names.
int monsterTool(const std::string& name) {
    int tool = -1, n = -1;
    char end = 0;
    if (name.rfind("monster-", 0) != 0 || std::sscanf(name.c_str(), "monster-%d-%d%c", &tool, &n, &end) != 2)
        return -1;
    return tool;
}

engine::EventDispatcher& input() { return *engine::EventDispatcher::getInstance(); }

}  // namespace

Monkey::Monkey(unsigned seed, bool guided) : seed_(seed), guided_(guided), rng_(seed) {}

long Monkey::residentKiB() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// n must be positive, as a remainder by zero is undefined.
int Monkey::below(int n) {
    // Plain modulo of the generator's output: the same on every standard
    // library, unlike the distributions, so a seed replays anywhere.
    return static_cast<int>(rng_() % static_cast<uint32_t>(n));
}

bool Monkey::skipsAhead(engine::Node* node) const {
    if (!guided_) return false;
    // The menu's next and home leave a treatment unfinished, the return of
    // the selection goes home: a guided run touches them in the decoration
    // stage only, where they lead on.
    const std::string& name = node->getName();
    if (name != "Button_next" && name != "Button_home" && name != "Button_open" && name != "Button_return")
        return false;
    auto* windows = UIManager::getInstance();
    return !windows->findForm(WND_DRAW) && !windows->findForm(WND_WELLDONE);
}

void Monkey::collectShown(engine::Node* root) {
    shown_.clear();
    std::vector<engine::Node*> stack{root};
    std::vector<engine::Node*> children;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        const engine::Size& size = node->getContentSize();
        if (skipsAhead(node)) continue;
        // A monster has no size of its own (its picture is a child); guided
        // runs aim at it by its name.
        bool aimed = guided_ && monsterTool(node->getName()) >= 0;
        if (node != root && ((size.width > 0 && size.height > 0) || aimed)) {
            engine::Vec2 c = SceneQuery::worldCentre(node);
            if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height) shown_.push_back(node);
        }
        // In drawing order, as a drawn frame leaves them: a run that skips
        // drawing then picks the same nodes as one that draws.
        children.clear();
        for (const auto& child : node->getChildren()) children.push_back(child.get());
        std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

engine::Vec2 Monkey::pickPoint(bool nodesFirst) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (nodesFirst && scene && chance(80)) {
        collectShown(scene);
        if (!shown_.empty()) {
            engine::Vec2 c =
                SceneQuery::worldCentre(shown_[static_cast<size_t>(below(static_cast<int>(shown_.size())))]);
            // The pointers are not owned and the nodes may be gone by a later frame, so none is
            // kept past the pick.
            shown_.clear();
            // Off the centre a little: edges of buttons count too.
            return c + engine::Vec2(static_cast<float>(below(21) - 10), static_cast<float>(below(21) - 10));
        }
    }
    // The added one makes the far edge reachable: a width of 640 gives 0 to 640.
    int w = static_cast<int>(win.width) + 1, h = static_cast<int>(win.height) + 1;
    return engine::Vec2(static_cast<float>(below(w > 1 ? w : 1)), static_cast<float>(below(h > 1 ? h : 1)));
}

void Monkey::beforeFrame(double now) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        ++scenes_[scene->className()];
    noteScreens(frames_++);
    if (gesture_ != Gesture::None && continueGesture(now)) return;
    gesture_ = Gesture::None;
    startGesture(now);
}

void Monkey::noteScreens(long long frame) {
    static constexpr WINDOW_ID kWatched[4] = {WND_PERFECT, WND_DRAW, WND_PHOTO, WND_WELLDONE};
    int* counts[4] = {&reached_.perfect, &reached_.decoration, &reached_.photo, &reached_.wellDone};
    bool patientDone = false;
    for (size_t i = 0; i < 4; ++i) {
        bool open = UIManager::getInstance()->findForm(kWatched[i]) != nullptr;
        if (open && !open_[i]) {
            ++*counts[i];
            // A whole patient: the well-done screen after a perfect one.
            if (kWatched[i] == WND_WELLDONE && treated_) patientDone = true;
            if (kWatched[i] == WND_PERFECT) treated_ = true;
        }
        open_[i] = open;
    }
    // Warm-up is not growth: the first whole patient has loaded everything
    // a patient loads, so later memory is compared with that.
    if (!settledAfterPatient_ && (patientDone || frame == kWarmUpFrames)) {
        settledKiB_ = residentKiB();
        settledFrame_ = frame;
        settledAfterPatient_ = patientDone;
    }
}

std::string Monkey::summary(long long frames, long endKiB) const {
    std::string seen;
    for (const auto& [scene, count] : scenes_) seen += " " + scene + "=" + std::to_string(count);
    char text[512];
    std::snprintf(text, sizeof text,
                  "; screens reached: perfect=%d decoration=%d photo=%d well-done=%d; resident memory %.1f "
                  "MiB after %lld frames (%s), %.1f MiB at the end",
                  reached_.perfect, reached_.decoration, reached_.photo, reached_.wellDone,
                  static_cast<double>(settledKiB_) / 1024, settledFrame_,
                  settledAfterPatient_ ? "the first full patient" : "warm-up; no patient finished",
                  static_cast<double>(endKiB) / 1024);
    return "monkey seed " + std::to_string(seed_) + (guided_ ? " (guided)" : "") + ": " +
           std::to_string(events_) + " events over " + std::to_string(frames) +
           " frames; frames per scene:" + seen + text;
}

void Monkey::startGesture(double now) {
    ++events_;
    if (guided_ && chance(80) && planGuided()) {
        gesture_ = Gesture::Guided;
        runPlan(now);
        return;
    }
    int roll = below(100);
    if (roll < 45) {
        from_ = pickPoint(true);
        input().queueTouchBegan(kFinger, from_);
        gesture_ = Gesture::Tap;
        framesLeft_ = 1 + (chance(20) ? below(30) : 0);  // a press, sometimes a long one
    } else if (roll < 75) {
        from_ = pickPoint(true);
        to_ = pickPoint(true);
        input().queueTouchBegan(kFinger, from_);
        gesture_ = chance(10) ? Gesture::SecondFinger : Gesture::Drag;
        totalFrames_ = framesLeft_ = 2 + (chance(10) ? below(90) : below(30));
        cancelAtEnd_ = chance(5);
        second_ = pickPoint(true);
        step_ = 0;
    } else if (roll < 78) {
        input().queueKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        gesture_ = Gesture::Key;
        framesLeft_ = 1;
    } else if (roll < 83) {
        ShakeBurst::queue(0, now);
        gesture_ = Gesture::Shake;
        step_ = 1;
    } else if (roll < 85) {
        LumJni::onFinishWatchView();
    } else {
        // Let animations, timers and screens that wait run their course.
        gesture_ = Gesture::Pause;
        framesLeft_ = 1 + (chance(5) ? below(300) : below(20));
    }
}

bool Monkey::continueGesture(double now) {
    switch (gesture_) {
        case Gesture::None:
            return false;
        case Gesture::Tap:
            if (--framesLeft_ > 0) return true;
            input().queueTouchEnded(kFinger, from_);
            return false;
        case Gesture::Drag:
        case Gesture::SecondFinger: {
            ++step_;
            if (gesture_ == Gesture::SecondFinger && step_ == 2)
                input().queueTouchBegan(kSecondFinger, second_);
            if (gesture_ == Gesture::SecondFinger && step_ == 4)
                input().queueTouchEnded(kSecondFinger, second_);
            float t = static_cast<float>(step_) / static_cast<float>(totalFrames_);
            engine::Vec2 at = engine::Vec2::lerp(from_, to_, t > 1 ? 1 : t);
            input().queueTouchMoved(kFinger, at);
            if (--framesLeft_ > 0) return true;
            if (cancelAtEnd_)
                input().queueTouchCancelled(kFinger, to_);
            else
                input().queueTouchEnded(kFinger, to_);
            if (gesture_ == Gesture::SecondFinger && step_ < 4)
                input().queueTouchEnded(kSecondFinger, second_);
            return false;
        }
        case Gesture::Key:
            input().queueKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
            return false;
        case Gesture::Shake:
            ShakeBurst::queue(step_++, now);
            return step_ < ShakeBurst::kSamples;
        case Gesture::Pause:
            return --framesLeft_ > 0;
        case Gesture::Guided:
            return runPlan(now);
    }
    return false;
}

bool Monkey::planGuided() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // A form over the screen takes the touches: only what it shows counts.
    static constexpr WINDOW_ID kOnTop[] = {WND_MESSAGEBOX, WND_VIDEO, WND_BANDAID, WND_PICTURE, WND_ADORN,
                                           WND_BRUSH,      WND_SHABU, WND_CASE,    WND_PHOTO,   WND_PERFECT,
                                           WND_WELLDONE,   WND_ZOOM,  WND_BACTERIA};
    engine::Node* front = scene;
    for (WINDOW_ID id : kOnTop)
        if (Form* form = UIManager::getInstance()->findForm(id); form && form->isVisible()) {
            front = form;
            break;
        }
    collectShown(front);
    std::vector<std::string> monsters;
    std::vector<std::string> buttons;
    std::vector<int> tools;  // tags of the nodes on screen
    bool lens = false;
    bool question = false;
    // The tray's arrows turn its pages during a treatment, and the last
    // page's next skips to the decoration: they are pressed only to bring
    // a needed tool on screen.
    bool treating = UIManager::getInstance()->findForm(WND_GAME) != nullptr;
    for (engine::Node* node : shown_) {
        const std::string& name = node->getName();
        tools.push_back(node->getTag());
        if (name == "Image_zoom") lens = true;
        if (name == "Button_no") question = true;
        if (monsterTool(name) >= 0)
            monsters.push_back(name);
        else if (leadsOn(name) && !(treating && (name == "Button_right" || name == "Button_left")))
            buttons.push_back(name);
    }
    shown_.clear();
    // A question is answered "no": the only yes-no question asks to leave.
    if (question) std::erase(buttons, std::string("Button_yes"));
    if (!monsters.empty() && (buttons.empty() || chance(85))) {
        const std::string& monster = monsters[static_cast<size_t>(below(static_cast<int>(monsters.size())))];
        int tool = monsterTool(monster);
        engine::Node* offScreen = nullptr;
        if (std::find(tools.begin(), tools.end(), tool) != tools.end() && chance(85)) {
            planTool(tool, monster, lens);
        } else if ((offScreen = SceneQuery::findByTag(scene, tool))) {
            // The tool is on another page of the tray: turn towards it.
            planTaps(SceneQuery::worldCentre(offScreen).x < 0 ? "Button_left" : "Button_right", -1, 1);
            plan_.push_back(Step{Step::Kind::Wait, "", -1, {}, 40});
        } else {
            planTaps(monster, -1, 1 + below(5));  // a germ: tapped until it goes
        }
        return true;
    }
    if (buttons.empty()) return false;
    // A chooser's first tile is free; the others ask for a video.
    bool firstTile = std::find(buttons.begin(), buttons.end(), "Button_01") != buttons.end() && chance(70);
    planTaps(firstTile ? "Button_01" : buttons[static_cast<size_t>(below(static_cast<int>(buttons.size())))],
             -1, 1);
    plan_.push_back(Step{Step::Kind::Wait, "", -1, {}, 20 + below(70)});  // the screen's animation
    return true;
}

void Monkey::planTool(int tool, const std::string& monster, bool lensFirst) {
    using Kind = Step::Kind;
    const engine::Vec2 lift(0, kToolLift);
    if (lensFirst) {
        // The zoom tools work under the lens only.
        plan_.push_back(Step{Kind::Down, "Image_zoom", -1, {}, 1});
        plan_.push_back(Step{Kind::Move, monster, -1, {}, 10 + below(20)});
        plan_.push_back(Step{Kind::Up, "", -1, {}, 1});
        plan_.push_back(Step{Kind::Wait, "", -1, {}, 12});
    }
    plan_.push_back(Step{Kind::Down, "", tool, {}, 1});
    plan_.push_back(Step{Kind::Move, monster, -1, lift, 10 + below(30)});
    // Rubbing: a tool tests where it was at the last move, so each rub is
    // two moves a frame apart, then a pause for the hit to play.
    for (int rubs = 8 + below(32); rubs > 0; --rubs) {
        plan_.push_back(Step{Kind::Move, monster, -1, lift + engine::Vec2(-4, 0), 1});
        plan_.push_back(Step{Kind::Move, monster, -1, lift + engine::Vec2(4, 0), 1});
        plan_.push_back(Step{Kind::Wait, "", -1, {}, 2 + below(8)});
    }
    // A tool that sits on its monster waits a moment before it is let go.
    plan_.push_back(Step{Kind::Wait, "", -1, {}, 20 + below(40)});
    plan_.push_back(Step{Kind::Up, "", -1, {}, 1});
    // Some tools sit on the monster and work when tapped or shaken.
    for (int taps = below(4); taps > 0; --taps) {
        plan_.push_back(Step{Kind::Wait, "", -1, {}, 30 + below(50)});
        plan_.push_back(Step{Kind::Down, "", tool, {}, 1});
        plan_.push_back(Step{Kind::Up, "", -1, {}, 1});
    }
    if (chance(30)) plan_.push_back(Step{Kind::Shake, "", -1, {}, 1});
    plan_.push_back(Step{Kind::Wait, "", -1, {}, 30 + below(120)});
}

void Monkey::planTaps(const std::string& name, int tag, int taps) {
    for (; taps > 0; --taps) {
        plan_.push_back(Step{Step::Kind::Down, name, tag, {}, 1});
        plan_.push_back(Step{Step::Kind::Up, "", -1, {}, 1});
        plan_.push_back(Step{Step::Kind::Wait, "", -1, {}, 10 + below(12)});
    }
}

bool Monkey::runPlan(double now) {
    if (plan_.empty()) return false;
    Step& step = plan_.front();
    engine::Vec2 at = from_;
    bool found = true;
    if (step.kind != Step::Kind::Wait && step.kind != Step::Kind::Shake &&
        (!step.name.empty() || step.tag >= 0)) {
        engine::Node* scene = engine::Director::getInstance()->getRunningScene();
        engine::Node* target = !scene              ? nullptr
                               : step.name.empty() ? SceneQuery::findByTag(scene, step.tag)
                                                   : SceneQuery::findByName(scene, step.name);
        found = target != nullptr;
        if (target) at = SceneQuery::worldCentre(target) + step.offset;
    }
    if (!found && step.kind != Step::Kind::Up) {
        // The target went (a treated monster, a closed form): the gesture ends.
        plan_.clear();
        glide_ = 0;
        if (!fingerDown_) return false;
        input().queueTouchEnded(kFinger, from_);
        fingerDown_ = false;
        return true;
    }
    switch (step.kind) {
        case Step::Kind::Down:
            input().queueTouchBegan(kFinger, at);
            fingerDown_ = true;
            from_ = at;
            plan_.pop_front();
            break;
        case Step::Kind::Move: {
            // The rest of the way shared out over the frames left.
            int left = step.frames - glide_;
            from_ = from_ + (at - from_) / static_cast<float>(left > 1 ? left : 1);
            input().queueTouchMoved(kFinger, from_);
            if (++glide_ >= step.frames) {
                glide_ = 0;
                plan_.pop_front();
            }
            break;
        }
        case Step::Kind::Up:
            input().queueTouchEnded(kFinger, at);
            fingerDown_ = false;
            plan_.pop_front();
            break;
        case Step::Kind::Shake:
            ShakeBurst::queue(glide_, now);
            if (++glide_ >= ShakeBurst::kSamples) {
                glide_ = 0;
                plan_.pop_front();
            }
            break;
        case Step::Kind::Wait:
            if (--step.frames <= 0) plan_.pop_front();
            break;
    }
    return true;
}

}  // namespace app
