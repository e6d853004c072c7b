// A fixture for tools and monsters: the game scene's fixture with a player
// for role 0, a bare layer standing in for a form's layout, and a touch
// router that does what the treatment form does with a tray picture.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Entity/Monster.h"
#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/GameScreenTestEnv.h"
#include "Classes/GUI/Game/ItemWidget.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/ToolSlots.h"
#include "Classes/Notifications.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

// A bare form whose slots are the fixture's tools, in the order they were made.
class SlotsForm : public Form, public ToolSlots {
public:
    explicit SlotsForm(const std::vector<engine::RefPtr<ItemWidget>>& tools)
        : Form(WND_CASE), tools_(tools) {}
    int slotOf(const ItemWidget* tool) const override {
        for (size_t i = 0; i < tools_.size(); ++i)
            if (tools_[i].get() == tool) return static_cast<int>(i);
        return -1;
    }
    int typeInSlot(int slot) const override {
        ItemWidget* tool = at(slot);
        return tool ? tool->getType() : ITEM_TYPE_COUNT;
    }
    void endTarget(int slot) override {
        if (ItemWidget* tool = at(slot)) tool->TargetEnd();
    }
    void removeMonster(int slot, MonsterWidget* monster) override {
        if (ItemWidget* tool = at(slot)) tool->removeHitMonster(monster);
    }

private:
    // A test may let its tools go before the monsters: their slots are then empty.
    ItemWidget* at(int slot) const {
        return slot >= 0 && static_cast<size_t>(slot) < tools_.size()
                   ? tools_[static_cast<size_t>(slot)].get()
                   : nullptr;
    }
    const std::vector<engine::RefPtr<ItemWidget>>& tools_;
};

class ToolTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        player()->currentRole = ROLE_BOY;
        player()->initUseArr(ITEM_USE_NONE);
        // A bare form around the layer, so finished monsters find one for their sparkle.
        form_ = engine::RefPtr<SlotsForm>::adopt(new SlotsForm(tools_));
        ASSERT_TRUE(form_->init());
        clock_.scene()->addChild(form_);
        layer_ = engine::ui::Layout::create();
        form_->addChild(layer_);
        auto* centre = engine::NotificationCenter::getInstance();
        centre->addObserver(
            layer_.get(), [this](engine::Ref*) { targeting_ = 1; }, notify::kItemTargetTrigger);
        centre->addObserver(
            layer_.get(), [this](engine::Ref*) { targeting_ = 0; }, notify::kItemTargetNormal);
        clock_.step();
    }
    void TearDown() override {
        if (layer_) engine::NotificationCenter::getInstance()->removeAllObservers(layer_.get());
        tools_.clear();
        if (form_) form_->removeFromParent(true);
        layer_ = nullptr;
        form_ = nullptr;
        GameScreenTest::TearDown();
    }

    /// A tool slot of `type` whose tray picture sits at `at` on the layer;
    /// touches on the picture are routed like the treatment form does.
    ItemWidget* makeTool(EGameItemType type, engine::Vec2 at, engine::Vec2 starOffset = {30, 100}) {
        const Item* item = player()->getItemList()->getItemByID(type);
        EXPECT_NE(item, nullptr) << type;
        if (!item) return nullptr;
        auto* picture = engine::ui::ImageView::create(item->Image, engine::ui::TextureResType::PLIST);
        picture->setPosition(at);
        picture->setTouchEnabled(true);
        picture->setTag(type);
        layer_->addChild(picture, 2);
        tools_.push_back(engine::RefPtr<ItemWidget>::adopt(new ItemWidget));
        ItemWidget* tool = tools_.back().get();
        tool->init(picture, MONSTER_SCENE_MAIN, type, starOffset);
        // The slot is looked up on every touch: a test may let it go before its picture.
        picture->addTouchEventListener(
            [this, picture](engine::Ref*, engine::ui::Widget::TouchEventType phase) {
                using Phase = engine::ui::Widget::TouchEventType;
                ItemWidget* tool = nullptr;
                for (const auto& slot : tools_)
                    if (slot->getItemImg() == picture) tool = slot.get();
                if (!tool) return;
                if (targeting_ == 1) {
                    if (phase == Phase::BEGAN) tool->TargetBegin();
                    if (phase == Phase::MOVED) tool->TargetMove();
                    if (phase == Phase::ENDED || phase == Phase::CANCELED) tool->TargetEnd();
                    return;
                }
                if (phase == Phase::BEGAN) tool->TouchBegin();
                if (phase == Phase::MOVED) tool->TouchMove();
                if (phase == Phase::ENDED || phase == Phase::CANCELED) tool->TouchEnd();
            });
        return tool;
    }

    /// A monster record with the given fields over sensible defaults.
    static Monster record(int type, int id, int doneNum, const std::string& picture = "monster_dirt_1.png",
                          int lastOpacity = -1, int aniId = 0, bool visible = true) {
        std::string json = "{\"SceneID\":0,\"Type\":" + std::to_string(type) +
                           ",\"ID\":" + std::to_string(id) + ",\"Picture\":\"" + picture +
                           "\",\"Pos\":\"{0,0}\",\"Visible\":" + (visible ? "1" : "0") +
                           ",\"DoneNum\":" + std::to_string(doneNum) +
                           ",\"Flag\":0,\"Rotation\":0,\"AniID\":" + std::to_string(aniId) +
                           ",\"LastOpacity\":" + std::to_string(lastOpacity) + ",\"InitOpacity\":100}";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        return Monster(doc);
    }

    /// A monster of `rec` at `at` on the layer, attached to `tool` when given.
    MonsterWidget* makeMonster(const Monster& rec, engine::Vec2 at, ItemWidget* tool = nullptr) {
        MonsterWidget* monster = MonsterWidget::create(rec);
        EXPECT_NE(monster, nullptr);
        if (!monster) return nullptr;
        monster->setPosition(at);
        layer_->addChild(monster, 0);
        if (tool) tool->addMonsterWidget(monster);
        return monster;
    }

    /// The world centre of a tool's tray picture.
    static engine::Vec2 centreOf(const ItemWidget* tool) {
        return tool->getItemImg()->convertToWorldSpaceAR(engine::Vec2(0, 0));
    }

    engine::RefPtr<SlotsForm> form_;
    engine::RefPtr<engine::ui::Layout> layer_;
    std::vector<engine::RefPtr<ItemWidget>> tools_;
    int targeting_ = 0;
};
