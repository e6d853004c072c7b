/*
 * Works on pairs of tools in which one is the prerequisite of the other, and hangs a row of small
 * pictures on the monsters of whichever tool currently stands for the blemish. refresh first
 * reduces the tools to one number and returns if it matches the last one. Otherwise it goes
 * through the pairs, clearing rows that no longer apply and rebuilding the rest through show.
 * shownBeside reads the result back from the picture names.
 */
#include "Classes/GUI/Game/StepPictures.h"

#include <string>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"

using namespace engine;

namespace {

constexpr float kNextScale = 0.34f;   // the step to do now
constexpr float kLaterScale = 0.26f;  // the one after it
constexpr uint8_t kLaterOpacity = 170;
const std::string kNamePrefix = "step-";

bool isDone(int type) {
    // Without a player no tool counts as done.
    Player* p = EntityMgr::getInstance()->getPlayer();
    return p && p->getItemUse(type) == ITEM_USE_DONE;
}

bool isShown(const MonsterWidget* monster) {
    return monster->isVisible() && monster->getImg() && monster->getImg()->isVisible();
}

bool anyShown(const ItemWidget& tool) {
    for (MonsterWidget* monster : tool.monsters())
        if (isShown(monster)) return true;
    return false;
}

}  // namespace

uint64_t StepPictures::stateOf(std::array<ItemWidget, ITEM_TYPE_COUNT>& tools) {
    // Per tool: finished, monster count, how many are shown.
    uint64_t state = 1469598103934665603ULL;
    for (const ItemWidget& tool : tools) {
        uint64_t shown = 0;
        for (MonsterWidget* monster : tool.monsters()) shown += isShown(monster) ? 1 : 0;
        // Multiplying after each xor makes the order matter, so a shown monster that moves from
        // one tool to another alters the number too.
        for (uint64_t v : {static_cast<uint64_t>(isDone(tool.getType())),
                           static_cast<uint64_t>(tool.monsters().size()), shown})
            state = (state ^ v) * 1099511628211ULL;
    }
    return state;
}

void StepPictures::refresh(std::array<ItemWidget, ITEM_TYPE_COUNT>& tools) {
    const uint64_t state = stateOf(tools);
    // shown_ lets the first call through whatever state_ holds.
    if (shown_ && state == state_) return;
    state_ = state;
    shown_ = true;
    for (ItemWidget& later : tools) {
        if (!later.isSetUp()) continue;
        const int first = ItemWidget::prerequisiteOf(later.getType());
        // Pictures appear only for a tool with a prerequisite, and only when both are set up on
        // this screen.
        if (first < 0 || !tools[static_cast<size_t>(first)].isSetUp()) continue;
        ItemWidget& before = tools[static_cast<size_t>(first)];
        // A later tool without monsters has nothing left to treat, so it counts as done.
        const bool laterDone = isDone(later.getType()) || later.monsters().empty();
        const bool firstDone = isDone(first);
        // The blemish is the later tool's monster once it shows; before
        // that, the first tool's monster stands for it.
        const bool laterShows = anyShown(later);
        for (MonsterWidget* monster : later.monsters()) {
            if (laterDone || !isShown(monster)) {
                hide(*monster);
            } else if (firstDone) {
                // The first step is behind it, so only the later tool is pictured.
                show(*monster, {&later, nullptr}, 1);
            } else {
                show(*monster, {&before, &later}, 2);
            }
        }
        // These monsters carry the row only while both steps are open and the later tool's monster
        // is not showing; otherwise the blemish could have two rows.
        for (MonsterWidget* monster : before.monsters()) {
            if (laterDone || laterShows || firstDone || !isShown(monster))
                hide(*monster);
            else
                show(*monster, {&before, &later}, 2);
        }
    }
}

void StepPictures::hide(MonsterWidget& monster) { monster.removeChildByTag(kTag, true); }

void StepPictures::show(MonsterWidget& monster, const std::array<const ItemWidget*, kMaxSteps>& steps,
                        int count) {
    // Removing the old row first keeps one row per monster, which shownBeside relies on when it
    // looks up kTag.
    hide(monster);
    auto* row = Node::create();
    row->setTag(kTag);
    // To the right of the blemish, the next step on top.
    float half = 40;
    if (const ui::ImageView* img = monster.getImg()) half = img->getContentSize().width / 2;
    float y = 0;
    for (int i = 0; i < count; ++i) {
        const Item* item = steps[static_cast<size_t>(i)]->getItem();
        if (!item) continue;
        auto* picture = ui::ImageView::create(item->Image, ui::TextureResType::PLIST);
        if (!picture) continue;
        const bool next = i == 0;
        picture->setScale(next ? kNextScale : kLaterScale);
        // Named, not tagged: a tool's number as a tag would answer the scripts' #TOOL.
        picture->setName(kNamePrefix + std::to_string(steps[static_cast<size_t>(i)]->getType()));
        // The scaled height sets the spacing: a first picture 200 high at 0.34 takes 68, so the
        // second sits at y = -72.
        const float h = picture->getContentSize().height * picture->getScale();
        picture->setPosition(Vec2(half + 30, y));
        y -= h + 4;
        // The next step swells by 12 percent and shrinks back once a second; the later one stays
        // still and paler.
        if (next) {
            picture->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.5f, kNextScale * 1.12f), ScaleTo::create(0.5f, kNextScale))));
        } else {
            picture->setOpacity(kLaterOpacity);
        }
        row->addChild(picture);
    }
    monster.addChild(row, 5);
}

std::array<int, StepPictures::kMaxSteps> StepPictures::shownBeside(const MonsterWidget& monster) {
    std::array<int, kMaxSteps> out{};
    out.fill(-1);
    const Node* row = monster.getChildByTag(kTag);
    if (!row) return out;
    size_t i = 0;
    // The number after the prefix is the tool type, so "step-3" gives 3; children with other names
    // are passed over.
    for (const auto& picture : row->getChildren())
        if (i < out.size() && picture->getName().rfind(kNamePrefix, 0) == 0)
            out[i++] = std::stoi(picture->getName().substr(kNamePrefix.size()));
    return out;
}
