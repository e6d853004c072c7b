/*
 * Runs the stage where the player paints, stamps and erases over the patient's hand, places an
 * ornament and takes a photo. isDrawing switches between the stage buttons and the drawing tools.
 * Touches on the drawing panel and on the patient meet in paint, which feeds the board and closes
 * one history step per touch. Choosers answer by notification, and the handlers read the choice
 * from the player. The camera's bounce also slides the stage buttons, so putStageBack returns them
 * to their stored places when drawing, the adornment chooser or a photo begins.
 */
#include "Classes/GUI/Game/DrawForm.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Utils.h"
#include "Classes/GUI/Game/AdornForm.h"
#include "Classes/GUI/Game/BrushForm.h"
#include "Classes/GUI/Game/GraphicsBoard.h"
#include "Classes/GUI/Game/MenuControl.h"
#include "Classes/GUI/Game/MonsterWidget.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/PlayerControl.h"
#include "Classes/GameScene.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "Classes/SoundManage.h"
#include "Classes/UIFactory.h"
#include "Classes/UIManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kLayoutFile = "UI_Draw.json";
constexpr const char* kPenBrush = "pen_brush_1.png";
constexpr const char* kEraserBrush = "clean_brush.png";
constexpr const char* kStamps[] = {"tuan_01.png", "tuan_02.png", "tuan_03.png", "tuan_04.png", "tuan_05.png",
                                   "tuan_06.png", "tuan_07.png", "tuan_08.png", "tuan_09.png"};

// A chosen index from the player state, kept inside its table.
int tableIndex(int index) { return index >= 0 && index <= 8 ? index : 0; }

Scene* runningScene() { return Director::getInstance()->getRunningScene(); }

Size winSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

DrawForm::DrawForm() : Form(WND_DRAW) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, &DrawForm::setBrushColor, notify::kSetBrushColor);
    centre->addObserver(this, &DrawForm::setPictureImg, notify::kSetPictureImg);
    centre->addObserver(this, &DrawForm::setAdornImg, notify::kSetAdornImg);
    centre->addObserver(this, &DrawForm::closeFormCallBack, notify::kSetDrawFormBtnVisible);
}

DrawForm::~DrawForm() {
    // Form's destructor removes the observers. The patient may outlive the stage; its touches must not call
    // back here.
    if (patient && patient == PlayerControl::peekInstance()) {
        // Reached only while the stored pointer is still the control's current instance, so a
        // patient that has been replaced or is gone is not touched through it.
        patient->setTouchEnabled(false);
        patient->addTouchEventListener(nullptr);
    }
}

ui::Widget* DrawForm::panelButton(const char* name) {
    ui::Widget* button = findWidgetIn(brushPanel, name);
    if (!button) return nullptr;
    // The panel is stretched to the screen's width, which spreads its buttons
    // already; scaling their places too would push the last ones off a wide
    // screen. They keep their round shape against the stretch.
    button->setScaleX(1.0f / SCALE_W);
    return button;
}

bool DrawForm::init() {
    if (!Form::init()) return false;
    // The treatment's pictures that nothing here shows go after this frame.
    GameScene::enterStage(GameScene::Stage::Decoration);
    if (!loadRootLayout(kLayoutFile, "the decoration stage")) return false;
    reorderChild(rootLayout, 1);

    const Size win = winSize();
    addBannerStrip();

    // The background hangs on rootLayout rather than on the form, because getPictureRender draws
    // rootLayout and the photo needs it. Order -1 puts it behind the patient, the monsters and the
    // ornament.
    auto* background = Sprite::createWithSpriteFrameName("game_bg.png");
    background->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    background->setScale(SCALE_W, SCALE_H);
    rootLayout->addChild(background, -1);

    // The order counts. refreshHistoryButtons reads the undo and redo buttons as well as the
    // board, and showPenColour needs the dot made in initToolPanel and the colour worked out in
    // initBoard.
    initStageButtons();
    initToolPanel();
    initBoard(win);
    refreshHistoryButtons();
    showPenColour(Color3B(boardColor.r, boardColor.g, boardColor.b));

    initPatient(win);

    // The monsters' places are offsets from the patient, so this has to follow initPatient, which
    // puts the patient in its place.
    addMonsters(patient->getPosition());
    addParticle();

    if ((menu = MenuControl::create())) {
        addChild(menu, 4);
        menu->setNextBtnVisible(true);
    }

    if (Player* owner = player(); owner && owner->getAllItemUse()) {
        patient->setExpression(EXPRESSION_HAPPY);
        owner->openLockNextRole();
    }
    return true;
}

void DrawForm::initStageButtons() {
    if ((drawButton = findWidget("Button_draw", Stretch::kBoth))) {
        drawButton->addTouchEventListener(touchHandler(&DrawForm::onDrawButtonClicked));
        // The home place is taken before runCameraAction below can start a slide. The slides and
        // putStageBack measure from it, so a value read in mid-slide would shift the button for
        // the rest of the stage.
        drawButtonPos = drawButton->getPosition();
    }
    if ((propBg = ui::Helper::seekWidgetByName(rootLayout, "Image_prop_bg"))) {
        propBg->setPositionX(propBg->getPositionX() * SCALE_W);
        propBg->setScaleX(SCALE_W);
    }
    if ((adornButton = findWidget("Button_ornament", Stretch::kBoth))) {
        adornButton->addTouchEventListener(touchHandler(&DrawForm::onAdornButtonClicked));
        adornButtonPos = adornButton->getPosition();
    }
    if ((cameraButton = findWidget("Button_xiangji", Stretch::kBoth))) {
        cameraButton->addTouchEventListener(touchHandler(&DrawForm::onCameraButtonClicked));
        cameraButtonPos = cameraButton->getPosition();
    }
    runCameraAction();
}

void DrawForm::initToolPanel() {
    if ((brushPanel = findWidget("Panel_brush_bg", Stretch::kBoth))) brushPanel->setScaleX(SCALE_W);
    if ((brushesButton = panelButton("Button_brushes"))) {
        brushesButton->addTouchEventListener(touchHandler(&DrawForm::onBrushButtonClicked));
        // The pen's colour, on the button that changes it.
        const Size& size = brushesButton->getContentSize();
        colourDot = Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kPenBrush));
        // On a button of 100 x 100 the dot's place is (80, 22), towards the lower right corner.
        colourDot->setPosition(Vec2(0.8f * size.width, 0.22f * size.height));
        colourDot->setScale(0.75f);
        brushesButton->addChild(colourDot, 5);
    }
    if ((pictureButton = panelButton("Button_picture")))
        pictureButton->addTouchEventListener(touchHandler(&DrawForm::onPictureButtonClicked));
    if ((eraserButton = panelButton("Button_eraser")))
        eraserButton->addTouchEventListener(touchHandler(&DrawForm::onEraserButtonClicked));
    if ((undoButton = panelButton("Button_undo")))
        undoButton->addTouchEventListener(touchHandler(&DrawForm::onUndoButtonClicked));
    if ((redoButton = panelButton("Button_redo")))
        redoButton->addTouchEventListener(touchHandler(&DrawForm::onRedoButtonClicked));
    if ((returnButton = findWidget("Button_return", Stretch::kBoth))) {
        returnButton->addTouchEventListener(touchHandler(&DrawForm::onReturnButtonClicked));
        returnButton->setVisible(false);
    }
}

void DrawForm::initBoard(const Size& win) {
    const Player* owner = player();
    if ((drawPanel = ui::Helper::seekWidgetByName(rootLayout, "Panel_draw_sth"))) {
        drawPanel->setLocalZOrder(3);
        // A stroke may start anywhere on the window, not only on the layout's 640 x 960.
        drawPanel->setContentSize(win);
        // Turns a share of 0 to 1 into a colour byte, dropping the fraction: 0.5 gives 127. Values
        // outside the range are held at its ends before the narrowing cast, so 1.2 gives 306 and
        // then 255, where the bare cast would wrap round to 50.
        auto channel = [](double value) {
            return static_cast<uint8_t>(std::clamp(static_cast<int>(value * 255), 0, 255));
        };
        boardColor =
            owner ? Color4B(channel(owner->drawRed), channel(owner->drawGreen), channel(owner->drawBlue), 180)
                  : Color4B(255, 0, 0, 180);
        const Rect visible(Director::getInstance()->getVisibleOrigin(),
                           Director::getInstance()->getVisibleSize());
        // Without a board (its shader did not build) the stage still works;
        // the drawing panel then simply paints nothing.
        if ((board = GraphicsBoard::Create(visible, kPenBrush, boardColor))) {
            drawPanel->addChild(board, 3);
            board->setAnchorPoint(Vec2(0, 0));
        }
        drawPanel->addTouchEventListener(touchHandler(&DrawForm::onDrawSthListener));
    }
}

void DrawForm::initPatient(const Size& win) {
    patient = PlayerControl::getInstance();
    // The patient is one shared instance and may still hang on another screen's node. A node can
    // have only one parent, so it is taken off before it is added here, without cleanup because it
    // goes straight on being used.
    patient->removeFromParent(false);
    rootLayout->addChild(patient, 1);
    patient->setPosition(Vec2(0.5f * win.width, 0.5f * patient->getContentSize().height));
    patient->setTouchEnabled(true);
    patient->addTouchEventListener(touchHandler(&DrawForm::onPatientTouched));

    if (ui::Widget* placeholder = ui::Helper::seekWidgetByName(rootLayout, "Image_adron"))
        placeholder->setVisible(false);
    // The ornament starts empty and hidden until setAdornImg gives it a picture and a place. Order
    // 2 keeps it above the patient and the monsters, which are added at 1 or 0.
    adornImage = ui::ImageView::create();
    adornImage->setVisible(false);
    adornImage->setTouchEnabled(true);
    adornImage->addTouchEventListener(touchHandler(&DrawForm::onAdronImgListener));
    rootLayout->addChild(adornImage, 2);
}

// Places each monster at its stored offset from the hand: with the hand at (320, 300), a Pos of
// (20, -30) lands at (340, 270). When there are new drops, the MONSTER_WATER records of the type
// map are skipped and the list from getVecMonsters is shown instead, at order 0 behind the rest.
// Without a player no monster appears.
void DrawForm::addMonsters(const Vec2& hand) {
    Player* owner = player();
    if (!owner) return;
    MonsterList* monsters = owner->getMonsterList();
    const bool newDrops = monsters->gethasNewMonsterShui();
    if (MonsterList::TypeMap* types = monsters->getMonsterType(MONSTER_SCENE_MAIN)) {
        for (auto& [type, records] : *types) {
            for (auto& record : records) {
                if (record->Type == MONSTER_WATER && newDrops) continue;
                MonsterWidget* widget = MonsterWidget::create(*record);
                if (!widget) continue;
                if (record->Type == MONSTER_WATER && monsters->getusedItemHuaSa() && widget->getImg())
                    widget->getImg()->setVisible(true);
                widget->setPosition(record->Pos + hand);
                rootLayout->addChild(widget, 1);
            }
        }
    }
    if (!newDrops) return;
    for (const Monster& drop : monsters->getVecMonsters()) {
        MonsterWidget* widget = MonsterWidget::create(drop);
        if (!widget) continue;
        if (widget->getImg()) widget->getImg()->setVisible(true);
        widget->setPosition(drop.Pos + hand);
        rootLayout->addChild(widget, 0);
    }
}

// Draws the stage into a picture of the window's size, with the stage buttons and the prop strip
// hidden meanwhile. Returns null when the picture can't be made; nothing has been hidden by then,
// so there is nothing to restore. RGB565 takes two bytes a pixel, so 640 x 960 needs 1,228,800
// bytes, half of what four-byte pixels would.
RenderTexture* DrawForm::getPictureRender() {
    const Size win = winSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), PixelFormat::RGB565);
    if (!picture) return nullptr;
    picture->setPosition(Vec2(0.5f * win.width, 0.5f * win.height));
    // Only what was shown comes back: the drawing mode may have hidden the
    // stage buttons since the camera was pressed.
    const std::array<ui::Widget*, 4> furniture{drawButton, cameraButton, adornButton, propBg};
    std::array<bool, 4> shown{};
    for (size_t i = 0; i < furniture.size(); ++i) shown[i] = furniture[i] && furniture[i]->isVisible();
    photoSetting(false);
    picture->begin();
    picture->render(rootLayout);
    picture->render(drawPanel);
    picture->end();
    for (size_t i = 0; i < furniture.size(); ++i)
        if (furniture[i]) furniture[i]->setVisible(shown[i]);
    return picture;
}

void DrawForm::photoSetting(bool visible) {
    for (ui::Widget* widget : {drawButton, cameraButton, adornButton, propBg})
        if (widget) widget->setVisible(visible);
}

// Ends the bounce and the slides and sets the three stage buttons on their home places. The
// actions stop before the positions are set, since one still running would move its button again
// on the next frame. The camera then rests until runCameraAction is called.
void DrawForm::putStageBack() {
    if (cameraButton) cameraButton->stopAllActions();
    if (drawButton) drawButton->stopAllActions();
    if (drawPanel) drawPanel->setScale(1.0f);
    if (adornButton) {
        adornButton->stopAllActions();
        adornButton->setScale(1.0f);
    }
    if (cameraButton) cameraButton->setPosition(cameraButtonPos);
    if (drawButton) drawButton->setPosition(drawButtonPos);
    if (adornButton) adornButton->setPosition(adornButtonPos);
    // Stopped between moving out and back, they would stay untouchable.
    setDrawBtnAndAdornBtnEnable(true);
}

void DrawForm::stopBtnAction(bool stop) {
    if (stop)
        putStageBack();
    else
        runCameraAction();
}

void DrawForm::addParticle() {
    if (!rootLayout) return;
    const Size win = winSize();
    struct Sparkle {
        int tag;
        const char* file;
        float x;
    };
    for (const Sparkle& s : {Sparkle{kParticleTag1, "Particles/paizhao.plist", 0.4f},
                             Sparkle{kParticleTag2, "Particles/paizhao1.plist", 0.6f}}) {
        // This runs in init and again after each return from drawing. Removing the sparkle with
        // the same tag first keeps the emitters from piling up. On a window 640 wide they stand at
        // x 256 and 384.
        rootLayout->removeChildByTag(s.tag, true);
        ParticleSystemQuad* particles = ParticleSystemQuad::create(s.file);
        if (!particles) continue;
        particles->setTag(s.tag);
        particles->setPosition(Vec2(s.x * win.width, 0.5f * win.height));
        rootLayout->addChild(particles, 10);
    }
}

void DrawForm::releaseParticle() {
    if (!rootLayout) return;
    rootLayout->removeChildByTag(kParticleTag1, true);
    rootLayout->removeChildByTag(kParticleTag2, true);
}

void DrawForm::setDrawBtnAndAdornBtnEnable(bool enabled) {
    if (drawButton) drawButton->setTouchEnabled(enabled);
    if (adornButton) adornButton->setTouchEnabled(enabled);
}

void DrawForm::runCameraAction() {
    // Several closing choosers ask for the bounce; a second one on top of a
    // running one would make the camera hop twice as often.
    if (!cameraButton || cameraButton->getActionByTag(kCameraBounceTag)) return;
    // One round takes 3.7 seconds. After 3.0 the stage buttons slide out, which takes 0.3, while
    // the camera hops for 0.4 and 0.3; then they slide back. Both jumps have a zero offset, so the
    // camera lands where it took off and does not drift from round to round.
    auto* bounce = RepeatForever::create(
        Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { runDrawBtnMoveOut(); }),
                         JumpBy::create(0.4f, Vec2(0, 0), 100, 1), JumpBy::create(0.3f, Vec2(0, 0), 40, 1),
                         CallFunc::create([this] { runDrawBtnMoveIn(); })));
    bounce->setTag(kCameraBounceTag);
    cameraButton->runAction(bounce);
}

// The slide keeps the buttons' touches on: a button that can be seen takes
// the tap that lands on it, half out of the window or not. One under a
// finger does not slide away from it.
void DrawForm::runDrawBtnMoveOut() {
    // The targets count from the home places, not from where the buttons are now, so slides that
    // were cut short don't add up. An adornment button at home on x 60 goes to -140, and a draw
    // button at home on x 580 goes to 780.
    slideStageButton(adornButton, adornButtonPos + Vec2(-200, 0));
    slideStageButton(drawButton, drawButtonPos + Vec2(200, 0));
}

void DrawForm::runDrawBtnMoveIn() {
    slideStageButton(adornButton, adornButtonPos);
    slideStageButton(drawButton, drawButtonPos);
}

void DrawForm::slideStageButton(ui::Widget* button, const Vec2& to) {
    if (!button || button->isHighlighted()) return;
    // Two moves at once would pull the button to different places, so the earlier slide ends
    // first. Stopping it by its tag leaves the button's other actions running.
    button->stopActionByTag(kSlideTag);
    Action* slide = button->runAction(MoveTo::create(0.3f, to));
    slide->setTag(kSlideTag);
}

// Keeps at most one tool button jumping. The button jumping before is stopped and put back first;
// a null button only does that, which is how onReturnButtonClicked ends the jump.
void DrawForm::startToolJump(ui::Widget* button, bool movesStageButtons) {
    if (bouncingButton) {
        bouncingButton->stopAllActions();
        // This has to come before the new home is read below. If the same button were stopped in
        // the air at y 90 with its home at y 50, then 90 would become its home and it would climb
        // with each press.
        bouncingButton->setPosition(bouncingButtonPos);
        bouncingButton = nullptr;
    }
    if (!button) return;
    bouncingButton = button;
    bouncingMovesStage = movesStageButtons;
    bouncingButtonPos = button->getPosition();
    std::vector<FiniteTimeAction*> steps{DelayTime::create(3.0f)};
    if (movesStageButtons) steps.push_back(CallFunc::create([this] { runDrawBtnMoveOut(); }));
    steps.push_back(JumpBy::create(0.4f, Vec2(0, 0), 80, 1));
    steps.push_back(JumpBy::create(0.3f, Vec2(0, 0), 30, 1));
    if (movesStageButtons) steps.push_back(CallFunc::create([this] { runDrawBtnMoveIn(); }));
    button->runAction(RepeatForever::create(Sequence::create(steps)));
}

void DrawForm::showChooser(Form* chooser) {
    if (Scene* scene = chooser ? runningScene() : nullptr) scene->addChild(chooser);
}

void DrawForm::onDrawButtonClicked(Ref* sender, TouchType type) {
    auto* button = static_cast<ui::Widget*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button, nullptr);  // stops its slide too
        return;
    }
    if (type != TouchType::ENDED) return;
    button->setScale(1.0f);
    playSound(SOUND_BUTTON);
    enterDrawing();
}

// Brings out the tools, lets the drawing panel take touches and hides the stage buttons and the
// menu. It is reached from the draw button and from a first touch on the hand;
// onReturnButtonClicked is the way back. The null checks let the stage work with a layout that
// lacks some of these widgets.
void DrawForm::enterDrawing() {
    if (brushPanel) brushPanel->setVisible(true);
    if (returnButton) returnButton->setVisible(true);
    if (drawPanel) drawPanel->setTouchEnabled(true);
    isDrawing = true;
    for (Node* node : {static_cast<Node*>(cameraButton), static_cast<Node*>(menu),
                       static_cast<Node*>(drawButton), static_cast<Node*>(adornButton)})
        if (node) node->setVisible(false);
    releaseParticle();
    // The camera's bounce would go on while the camera is hidden and keep sliding the buttons.
    // Stopped here, they stand at home when the return button shows them again.
    putStageBack();
}

void DrawForm::onAdornButtonClicked(Ref* sender, TouchType type) {
    auto* button = static_cast<ui::Widget*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button, nullptr);  // stops its slide too
        return;
    }
    if (type != TouchType::ENDED) return;
    // The bounce stays off while the chooser is open. closeFormCallBack starts it again when its
    // notice comes without an object.
    putStageBack();
    showChooser(UIFactory::getInstance()->showAdornForm());
}

void DrawForm::onBrushButtonClicked(Ref* sender, TouchType type) {
    if (!toolTouchEnded(sender, type)) return;
    playSound(SOUND_BUTTON);
    showChooser(UIFactory::getInstance()->showBrushForm());
    startToolJump(static_cast<ui::Widget*>(sender), false);
}

void DrawForm::onPictureButtonClicked(Ref* sender, TouchType type) {
    if (!toolTouchEnded(sender, type)) return;
    playSound(SOUND_BUTTON);
    showChooser(UIFactory::getInstance()->showPictureForm());
    startToolJump(static_cast<ui::Widget*>(sender), true);
}

void DrawForm::onEraserButtonClicked(Ref* sender, TouchType type) {
    if (!toolTouchEnded(sender, type)) return;
    playSound(SOUND_BUTTON);
    selectBtnEraser();
    startToolJump(static_cast<ui::Widget*>(sender), false);
}

// Passes on only the lift, for the brush, picture and eraser buttons. If the eraser is in
// mid-jump, BEGAN halts it there, ENDED returns true, and the handler's startToolJump takes it
// home and starts a new jump. A button that isn't jumping needs none of this.
bool DrawForm::toolTouchEnded(Ref* sender, TouchType type) {
    auto* button = static_cast<ui::Widget*>(sender);
    if (button == bouncingButton) {
        // Pressed in the air, it stays where the finger found it, so the lift
        // lands on it too; the handler starts the jump again from home, and so
        // does a press dragged off it.
        if (type == TouchType::BEGAN) button->stopAllActions();
        if (type == TouchType::CANCELED) startToolJump(button, bouncingMovesStage);
    }
    return type == TouchType::ENDED;
}

void DrawForm::selectBtnEraser() {
    // The eraser works along a drag like the pen. After a stamp this flag is false, and paint
    // would then ignore the finger's moves. is_eraser_ stays set until a colour or a stamp is
    // chosen.
    isStrokeMode = true;
    if (!board) return;
    board->SetEraser(Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kEraserBrush)), false);
    board->is_eraser_ = true;
}

void DrawForm::onCameraButtonClicked(Ref* sender, TouchType type) {
    (void)sender;
    if (type != TouchType::ENDED || !cameraButton) return;
    // The camera stays disabled until cameraCallback, so a second tap during the flash can't start
    // another photo. The early return below has to enable it again itself, because no callback
    // follows there.
    cameraButton->setEnabled(false);
    if (UIManager::getInstance()->findForm(WND_PHOTO)) {
        cameraButton->setEnabled(true);
        return;
    }
    putStageBack();
    playSound(SOUND_CAMERA);
    const Size win = winSize();
    auto* flash = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Vec2(0, 0));
    addChild(flash, 100, kFlashTag);
    // The photo comes 0.4 seconds after the press: 0.3 of fading and 0.1 of waiting. The flash is
    // a child of the form, not of rootLayout, so getPictureRender does not draw it.
    flash->runAction(Sequence::create(FadeOut::create(0.3f), DelayTime::create(0.1f),
                                      CallFunc::create([this] { cameraCallback(); })));
}

void DrawForm::cameraCallback() {
    removeChildByTag(kFlashTag, true);
    if (Form* photo = UIFactory::getInstance()->showPhotoForm(this)) {
        Scene* scene = Mendora::getInstance()->currentScene;
        if (!scene) scene = runningScene();
        if (scene) scene->addChild(photo);
    }
    // Done whether or not a photo form came up; otherwise one failed photo would leave the camera
    // disabled.
    if (cameraButton) cameraButton->setEnabled(true);
}

void DrawForm::onReturnButtonClicked(Ref* sender, TouchType type) {
    (void)sender;
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    isDrawing = false;
    if (brushPanel) brushPanel->setVisible(false);
    if (returnButton) returnButton->setVisible(false);
    if (cameraButton) cameraButton->setVisible(true);
    if (drawPanel) drawPanel->setTouchEnabled(false);
    for (Node* node : {static_cast<Node*>(propBg), static_cast<Node*>(menu), static_cast<Node*>(drawButton),
                       static_cast<Node*>(adornButton)})
        if (node) node->setVisible(true);
    addParticle();
    // The hidden tool's jump would keep moving the stage buttons aside.
    startToolJump(nullptr, false);
    runCameraAction();
    // Leaving the drawing takes a photo at once, as if the camera had been tapped. The brush panel
    // and the return button have to be hidden by now, since photoSetting doesn't cover them. The
    // camera's handler stops the bounce started above, unless a photo form is already open; then
    // it returns early and the bounce runs on.
    onCameraButtonClicked(cameraButton, TouchType::ENDED);
}

void DrawForm::onDrawSthListener(Ref* sender, TouchType type) {
    (void)sender;
    if (!isDrawing || !drawPanel) return;
    // paint uses the point only for BEGAN and MOVED, so the move position handed over with a lift
    // or a cancel has no effect.
    paint(type,
          type == TouchType::BEGAN ? drawPanel->getTouchBeganPosition() : drawPanel->getTouchMovePosition());
}

void DrawForm::onPatientTouched(Ref* sender, TouchType type) {
    (void)sender;
    if (!patient) return;
    // Outside drawing a finger on the hand starts drawing at once, with the
    // pen it would have after the draw button; the same touch paints on.
    if (type == TouchType::BEGAN) {
        if (isDrawing) return;
        enterDrawing();
        patientStroke = true;
    }
    // Only a touch that itself switched the drawing on paints from here. A press on the hand while
    // drawing has already returned above with patientStroke false, so its moves stop at this line.
    if (!patientStroke) return;
    // Cleared before the call, yet paint still receives this last event and closes the history
    // step opened at BEGAN.
    if (type == TouchType::ENDED || type == TouchType::CANCELED) patientStroke = false;
    paint(type,
          type == TouchType::BEGAN ? patient->getTouchBeganPosition() : patient->getTouchMovePosition());
}

void DrawForm::paint(TouchType type, const Vec2& at) {
    // A board whose tool picture is missing from the content paints nothing.
    const bool canPaint = board && board->graphics_sprite();
    switch (type) {
        case TouchType::BEGAN:
            lastTouch = at;
            if (!canPaint) break;
            // The step opens before the first mark, so undo takes the mark with it. A stamp is
            // finished at the press; a stroke draws nothing until the finger has gone
            // kMinStrokeStep.
            board->BeginHistoryStep();
            if (!isStrokeMode) board->BrushPicture(lastTouch);
            break;
        case TouchType::MOVED: {
            // The fraction is dropped, so 4.9 counts as 4. lastTouch stays put while a move is too
            // short, which lets slow moves add up: if the least step were 5, a finger 3 and then 6
            // away from lastTouch would draw one piece of 6 at the second event.
            const auto distance = static_cast<int>(lastTouch.distance(at));
            // Every step the finger made since the last drawn point is drawn,
            // however far it went in one frame, so a quick stroke has no gaps.
            if (distance < kMinStrokeStep || !isStrokeMode) break;
            if (canPaint) board->BrushMoveByDrawnode(lastTouch, at);
            lastTouch = at;
            break;
        }
        case TouchType::ENDED:
        case TouchType::CANCELED:
            // The stroke, stamp or erase is done: one step to take back.
            if (board) board->EndHistoryStep();
            refreshHistoryButtons();
            break;
    }
}

void DrawForm::onUndoButtonClicked(Ref* sender, TouchType type) {
    (void)sender;
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    if (board) board->Undo();
    refreshHistoryButtons();
}

void DrawForm::onRedoButtonClicked(Ref* sender, TouchType type) {
    (void)sender;
    if (type != TouchType::ENDED) return;
    playSound(SOUND_BUTTON);
    if (board) board->Redo();
    refreshHistoryButtons();
}

// Has to follow whatever may change the history: the end of a touch, an undo, a redo and the
// building of the board. Without a board both buttons are off.
void DrawForm::refreshHistoryButtons() {
    if (undoButton) undoButton->setEnabled(board && board->CanUndo());
    if (redoButton) redoButton->setEnabled(board && board->CanRedo());
}

void DrawForm::onAdronImgListener(Ref* sender, TouchType type) {
    if (isDrawing || !adornImage) return;
    (void)sender;
    if (type == TouchType::MOVED) {
        // The touch comes in the window's coordinates, while the ornament's position counts in its
        // parent's space, so the point is converted through rootLayout.
        adornImage->setPosition(rootLayout->convertToNodeSpace(adornImage->getTouchMovePosition()));
    } else if (type == TouchType::ENDED) {
        // A second tap within the 0.3 seconds of the wobble would set two scalings against each
        // other, so the first is stopped. The last step goes to a scale of 1, whatever scale the
        // stopped wobble left behind.
        adornImage->stopAllActions();
        adornImage->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f, 0.7f),
                                               ScaleTo::create(0.1f, 0.7f, 1.3f),
                                               ScaleTo::create(0.1f, 1.0f, 1.0f)));
        playSound(SOUND_BUTTON);
    }
}

void DrawForm::setBrushColor(Ref* object) {
    (void)object;
    isStrokeMode = true;
    if (!board) return;
    board->is_eraser_ = false;
    Player* owner = player();
    // The notice carries no colour; it is read from the player. An index of 4 is used as it is,
    // while -1 or 12 falls back to 0, and so does a missing player, so the table is never read
    // outside its first nine entries.
    const Color3B& c = BRUSH_COLORS[static_cast<size_t>(tableIndex(owner ? owner->brushIndex : 0))];
    board->SetBrush(Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kPenBrush)), Color4B(c, 255));
    showPenColour(c);
}

void DrawForm::showPenColour(const Color3B& colour) {
    if (colourDot) colourDot->setColor(colour);
}

void DrawForm::setPictureImg(Ref* object) {
    (void)object;
    // With this false, paint sets one stamp at the press and ignores the moves, so a drag leaves a
    // single picture rather than a trail.
    isStrokeMode = false;
    if (!board) return;
    board->is_eraser_ = false;
    Player* owner = player();
    const char* stamp = kStamps[tableIndex(owner ? owner->pictureIndex : 0)];
    board->SetBrush(Sprite::createWithSpriteFrame(Utils::getSpriteFrame(stamp)), Color4B::WHITE);
}

void DrawForm::setAdornImg(Ref* object) {
    (void)object;
    Player* owner = player();
    if (!owner || !adornImage) return;
    if (adornButton) adornButton->setVisible(true);
    adornImage->setVisible(true);
    adornImage->loadTexture(owner->getAdornImg(), ui::TextureResType::PLIST);
    // Measured from the patient's middle wherever the window put the patient
    // (on a wide window it is not at half its own width).
    const Vec2 middle = patient ? patient->getPosition() : Vec2::ZERO;
    // With the patient at (320, 300), an ornament offset of (40, -60) gives (360, 240). A drag is
    // not written back to the player, so the next pick starts from the stored offset again.
    adornImage->setPosition(middle + owner->getAdornPos());
}

// The object serves only as a flag: one that is not null stops the bounce and sends the buttons
// home, and null starts the bounce.
void DrawForm::closeFormCallBack(Ref* object) { stopBtnAction(object != nullptr); }
