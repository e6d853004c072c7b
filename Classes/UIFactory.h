// The one place where forms are made: each show function refuses to make a
// second form of a kind that is open.
#pragma once

#include <utility>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/MessageBox.h"
#include "Classes/Singleton.h"
#include "Classes/UIManager.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

class AdornForm;
class BacteriaForm;
class BandAidForm;
class BrushForm;
class DrawForm;
class GameForm;
class HomeForm;
class LogoForm;
class NativeAdForm;
class PhotoForm;
class PictureForm;
class SelectForm;
class ShaBuForm;
class VideoForm;
class WellDoneForm;
class ZoomForm;

class UIFactory : public lum::Singleton<UIFactory, engine::Ref> {
public:
    /// The show pattern: null when the slot of `T` is taken; otherwise
    /// Form::make<T>(args...). The caller adds it to a parent.
    template <class T, class... Args>
    T* showForm(WINDOW_ID id, Args&&... args) {
        if (UIManager::getInstance()->findForm(id)) return nullptr;
        return Form::make<T>(std::forward<Args>(args)...);
    }

    /// showForm, then the form added to the running scene at `zOrder` (a
    /// form that opens over whatever screen is up); null without a scene.
    template <class T, class... Args>
    T* showOverScene(WINDOW_ID id, int zOrder, Args&&... args) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        T* form = scene ? showForm<T>(id, std::forward<Args>(args)...) : nullptr;
        if (form) scene->addChild(form, zOrder);
        return form;
    }

    LogoForm* showLogoForm();
    HomeForm* showHomeForm();
    SelectForm* showSelectForm();
    GameForm* showGameForm();
    DrawForm* showDrawForm();
    /// The photo screen for `source`, whose getPictureRender() gives the picture.
    PhotoForm* showPhotoForm(Form* source);
    BandAidForm* showBandAidForm();
    ShaBuForm* showShaBuForm();
    /// The zoom view of a monster scene, opened by a tool type.
    ZoomForm* showZoomForm(int scene, int itemType);
    /// The germ view of a monster scene.
    BacteriaForm* showBacteriaForm(int scene);
    AdornForm* showAdornForm();
    BrushForm* showBrushForm();
    PictureForm* showPictureForm();
    VideoForm* showVideoForm();
    NativeAdForm* showNativeAdForm();
    WellDoneForm* showWellDoneForm();

    /// A two-button dialog for a non-zero type, else a one-button one, added
    /// to the running scene at z-order 200 (several may be open); null if it
    /// could not be made.
    Form* showMessgeBox(MessageBoxArg& arg);

private:
    friend class lum::Singleton<UIFactory, engine::Ref>;
    UIFactory() = default;
};
