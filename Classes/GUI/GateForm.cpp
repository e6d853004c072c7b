/*
 * Puts a small sum in front of an action and runs that action only after the right answer. ask
 * draws the addends and opens the form, init binds the digit keys, and each key adds to typed_
 * until it is as long as the answer. A full answer, the close button and the back key all end in
 * finish, which runs once because the handlers check finished_ first. Texts come from the string
 * table, with built-in English words where an entry is missing.
 */
#include "Classes/GUI/GateForm.h"

#include <utility>

#include "Classes/ConfigDataCenter.h"
#include "Classes/LumString.h"
#include "Classes/UIFactory.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// What the gate says when the string table lacks a word.
constexpr const char* kNumberWords[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};

// The result points into the table, so it is to be read and not kept. The object check must come
// first, since FindMember may only be called on a JSON object.
const rapidjson::Value* textEntry(const char* key) {
    const rapidjson::Document* table = ConfigDataCenter::getInstance()->text();
    if (!table || !table->IsObject()) return nullptr;
    auto it = table->FindMember(key);
    return it == table->MemberEnd() ? nullptr : &it->value;
}

// An entry of another type counts as missing; an empty string is still a text and is used.
std::string textFor(const char* key, const char* fallback) {
    const rapidjson::Value* entry = textEntry(key);
    if (entry && entry->IsString()) return entry->GetString();
    log("Config/text.json: no text \"%s\"; the gate says \"%s\"", key, fallback);
    return fallback;
}

// n must lie in 0..9, the range of the built-in words; ask draws both addends from 1 to 9. The
// size is checked before the element is read, as a short list is possible.
std::string numberWord(int n) {
    const rapidjson::Value* words = textEntry("numbers");
    if (words && words->IsArray() && n >= 0 && static_cast<rapidjson::SizeType>(n) < words->Size() &&
        (*words)[static_cast<rapidjson::SizeType>(n)].IsString())
        return (*words)[static_cast<rapidjson::SizeType>(n)].GetString();
    log("Config/text.json: no word for %d in \"numbers\"", n);
    return kNumberWords[n];
}

}  // namespace

GateForm* GateForm::ask(Form* owner, const std::string& action, std::function<void()> onPassed) {
    // One gate at a time: a second request gets null, and its onPassed is dropped without being
    // called.
    if (UIManager::getInstance()->findForm(WND_GATE)) return nullptr;
    // Two addends whose sum has two digits: a tap or two at random rarely
    // finds it, and no key shows the answer.
    int first = 1 + static_cast<int>(Random::next() % 9);
    // The smallest second addend that brings the sum to 10. For a first of 3 it is 7, the
    // remainder by 3 adds 0..2, and the sum is 10..12. For 9 it would be 1, giving 10..18; for 1
    // only 9 is left.
    int lowest = first >= 9 ? 1 : 10 - first;
    int second = lowest + static_cast<int>(Random::next() % static_cast<uint32_t>(10 - lowest));
    return UIFactory::getInstance()->showOverScene<GateForm>(WND_GATE, kZOrder, owner, action,
                                                             std::move(onPassed), first, second);
}

GateForm::GateForm(Form* owner, std::string action, std::function<void()> onPassed, int first, int second)
    : Form(WND_GATE),
      owner_(owner),
      action_(std::move(action)),
      onPassed_(std::move(onPassed)),
      first_(first),
      second_(second) {}

// Fills the placeholders with words, not figures: 3 and 8 in the built-in text give "three plus
// eight?".
std::string GateForm::getQuestion() const {
    std::string sum = textFor("gateSum", "{1} plus {2}?");
    lum::LumString::replace(sum, "{1}", numberWord(first_).c_str());
    lum::LumString::replace(sum, "{2}", numberWord(second_).c_str());
    return sum;
}

bool GateForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, "the gate")) return false;
    coverWindow();
    auto* panel = findRequiredWidget("Image_bg");
    if (!panel) return false;
    const Size win = Director::getInstance()->getWinSize();
    panel->setPosition(Vec2(win.width / 2, win.height / 2));

    if (auto* hint = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(panel, "Text_hint")))
        hint->setString(textFor("gateHint", "For grown-ups: what is"));
    if (auto* question = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(panel, "Text_question")))
        question->setString(getQuestion());
    else
        log("%s: no text \"Text_question\"; the gate asks nothing and cannot be passed", kLayoutFile);
    for (size_t i = 0; i < slots_.size(); ++i) {
        std::string name = "Text_typed_" + std::to_string(i);
        // A missing field stays null. Its digit is then not displayed, but still counts in the
        // answer.
        slots_[i] = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(panel, name));
    }
    for (int d = 0; d <= 9; ++d) {
        std::string name = "Button_key_" + std::to_string(d);
        if (ui::Widget* key = ui::Helper::seekWidgetByName(panel, name)) {
            // The tag carries the digit itself, and onKeyButtonClicked reads it back from there.
            key->setTag(d);
            key->addTouchEventListener(touchHandler(&GateForm::onKeyButtonClicked));
        } else {
            log("%s: no button \"%s\"", kLayoutFile, name.c_str());
        }
    }
    if (ui::Widget* close = ui::Helper::seekWidgetByName(panel, "Button_close"))
        close->addTouchEventListener(touchHandler(&GateForm::onCloseButtonClicked));
    else
        log("%s: no \"Button_close\"; only the back key or an answer closes the gate", kLayoutFile);

    if (Trace::enabled()) Trace::event("gate", "open %s %d", action_.c_str(), getAnswer());
    BulgeNode(panel, 0.6f, 1.0f, nullptr);
    return true;
}

void GateForm::onKeyButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type) || finished_) return;
    auto* key = dynamic_cast<Node*>(sender);
    if (!key) return;
    playSound(SOUND_BUTTON);
    int digit = key->getTag();
    // Before the digit is appended, the length of typed_ is the index of the next free field.
    if (typed_.size() < slots_.size() && slots_[typed_.size()])
        slots_[typed_.size()]->setString(std::to_string(digit));
    typed_ += static_cast<char>('0' + digit);
    const std::string answer = std::to_string(getAnswer());
    // Nothing is judged before the last digit, so a wrong first one is not given away. For an
    // answer of 11, "1" waits, "11" passes and "12" closes the gate; there is no second try.
    if (typed_.size() < answer.size()) return;
    finish(typed_ == answer);
}

void GateForm::onCloseButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type) || finished_) return;
    playSound(SOUND_BUTTON);
    finish(false);
}

void GateForm::onKeyReleased(EventKeyboard::KeyCode key, Event* event) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // The forms beneath must not take this press for their own back key.
    if (event) event->stopPropagation();
    // Leaving by the back key counts as not passed. The press is swallowed above even when the
    // gate has already finished.
    if (!finished_) finish(false);
}

void GateForm::finish(bool passed) {
    // Set before anything else, so that a touch or key arriving from here on is ignored.
    finished_ = true;
    if (Trace::enabled()) Trace::event("gate", "%s %s", passed ? "passed" : "closed", action_.c_str());
    // The gate goes first, so that what the action opens is not under it.
    RefPtr<GateForm> self(this);
    // Callback and owner move into locals, and self holds a reference, so all three outlast the
    // removal below. The action is run only if the owner is still on screen under a parent; if it
    // was closed meanwhile, a right answer does nothing.
    std::function<void()> action = std::move(onPassed_);
    RefPtr<Form> owner = std::move(owner_);
    removeFromParent(true);
    if (passed && action && owner && owner->getParent()) action();
}
