/*
 * Makes the game's forms and dialogs. Each form method passes the form's type, its window id and
 * any extra arguments to showForm; the treatment, decoration and loading forms first move
 * GameScene to their stage. Message boxes take another path: they are built here by type and added
 * straight to the running scene.
 */
#include "Classes/UIFactory.h"

#include "Classes/GUI/Dialog_Yes.h"
#include "Classes/GUI/Dialog_YesNo.h"
#include "Classes/GUI/Game/AdornForm.h"
#include "Classes/GUI/Game/BacteriaForm.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/BrushForm.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/PhotoForm.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/ShaBuForm.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "Classes/GUI/Game/ZoomForm.h"
#include "Classes/GUI/HomeForm.h"
#include "Classes/GUI/LogoForm.h"
#include "Classes/GUI/SelectForm.h"
#include "Classes/GameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

LogoForm* UIFactory::showLogoForm() { return showForm<LogoForm>(WND_LOGO); }
HomeForm* UIFactory::showHomeForm() { return showForm<HomeForm>(WND_HOME); }
SelectForm* UIFactory::showSelectForm() { return showForm<SelectForm>(WND_SELECT); }
GameForm* UIFactory::showGameForm() {
    // The stage is entered first, so GameScene is already in Treatment when the form is requested;
    // the Decoration and Loading methods keep the same order.
    GameScene::enterStage(GameScene::Stage::Treatment);
    return showForm<GameForm>(WND_GAME);
}
DrawForm* UIFactory::showDrawForm() {
    GameScene::enterStage(GameScene::Stage::Decoration);
    return showForm<DrawForm>(WND_DRAW);
}
PhotoForm* UIFactory::showPhotoForm(Form* source) { return showForm<PhotoForm>(WND_PHOTO, source); }
BandAidForm* UIFactory::showBandAidForm() { return showForm<BandAidForm>(WND_BANDAID); }
ShaBuForm* UIFactory::showShaBuForm() { return showForm<ShaBuForm>(WND_SHABU); }
ZoomForm* UIFactory::showZoomForm(int scene, int itemType) {
    return showForm<ZoomForm>(WND_ZOOM, scene, itemType);
}
BacteriaForm* UIFactory::showBacteriaForm(int scene) { return showForm<BacteriaForm>(WND_BACTERIA, scene); }
AdornForm* UIFactory::showAdornForm() { return showForm<AdornForm>(WND_ADORN); }
BrushForm* UIFactory::showBrushForm() { return showForm<BrushForm>(WND_BRUSH); }
PictureForm* UIFactory::showPictureForm() { return showForm<PictureForm>(WND_PICTURE); }
VideoForm* UIFactory::showVideoForm() { return showForm<VideoForm>(WND_VIDEO); }
NativeAdForm* UIFactory::showNativeAdForm() {
    GameScene::enterStage(GameScene::Stage::Loading);
    return showForm<NativeAdForm>(WND_NATIVEAD);
}
WellDoneForm* UIFactory::showWellDoneForm() { return showForm<WellDoneForm>(WND_WELLDONE); }

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
    // A null handler pointer becomes an empty AlertHandler, so both dialog types are given an
    // object either way.
    AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
    DialogBase* dialog = nullptr;
    // Any type other than MT_YES, even an unknown value, gets the Dialog_YesNo.
    if (arg.type != MT_YES)
        dialog = new Dialog_YesNo(arg.text, handler, arg.id);
    else
        dialog = new Dialog_Yes(arg.text, handler, arg.id);
    // A failed init drops the reference that new created, and the caller gets null.
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    // The pool now holds that reference. With no running scene the dialog is added to nothing, so
    // the returned pointer is good only until the pool is drained.
    dialog->autorelease();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(dialog, 200);
    return dialog;
}
