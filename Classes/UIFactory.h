// The one place where forms are made: each show function refuses to make a
// second form of a kind that is open.
//
// This header includes no form, so that any form may open another without
// the two including each other. The show functions are templates for that
// reason only: each is compiled where it is called, by a caller that includes
// the form it asks for. A caller that must not include the form (it would
// lead back to itself) asks by window with showFormByID, which the table of
// forms (FormTable.cpp, the one file that includes them) answers.
#pragma once

#include <utility>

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
class Form;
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
struct MessageBoxArg;

class UIFactory : public lum::Singleton<UIFactory, engine::Ref> {
public:
    /// The show pattern: null when the slot of `T` is taken; otherwise
    /// Form::make<T>(args...). The caller adds it to a parent.
    template <class T, class... Args>
    T* showForm(WINDOW_ID id, Args&&... args) {
        if (UIManager::getInstance()->findForm(id)) return nullptr;
        return T::template make<T>(std::forward<Args>(args)...);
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

    // Leave the template argument alone: it only names the form's class.
    template <class T = LogoForm>
    T* showLogoForm() {
        return showForm<T>(WND_LOGO);
    }
    template <class T = HomeForm>
    T* showHomeForm() {
        return showForm<T>(WND_HOME);
    }
    template <class T = SelectForm>
    T* showSelectForm() {
        return showForm<T>(WND_SELECT);
    }
    template <class T = GameForm>
    T* showGameForm() {
        return showForm<T>(WND_GAME);
    }
    template <class T = DrawForm>
    T* showDrawForm() {
        return showForm<T>(WND_DRAW);
    }
    /// The photo screen for `source`, whose getPictureRender() gives the picture.
    template <class T = PhotoForm>
    T* showPhotoForm(Form* source) {
        return showForm<T>(WND_PHOTO, source);
    }
    template <class T = BandAidForm>
    T* showBandAidForm() {
        return showForm<T>(WND_BANDAID);
    }
    template <class T = ShaBuForm>
    T* showShaBuForm() {
        return showForm<T>(WND_SHABU);
    }
    /// The zoom view of a monster scene, opened by a tool type.
    template <class T = ZoomForm>
    T* showZoomForm(int scene, int itemType) {
        return showForm<T>(WND_ZOOM, scene, itemType);
    }
    /// The germ view of a monster scene.
    template <class T = BacteriaForm>
    T* showBacteriaForm(int scene) {
        return showForm<T>(WND_BACTERIA, scene);
    }
    template <class T = AdornForm>
    T* showAdornForm() {
        return showForm<T>(WND_ADORN);
    }
    template <class T = BrushForm>
    T* showBrushForm() {
        return showForm<T>(WND_BRUSH);
    }
    template <class T = PictureForm>
    T* showPictureForm() {
        return showForm<T>(WND_PICTURE);
    }
    template <class T = VideoForm>
    T* showVideoForm() {
        return showForm<T>(WND_VIDEO);
    }
    template <class T = NativeAdForm>
    T* showNativeAdForm() {
        return showForm<T>(WND_NATIVEAD);
    }
    template <class T = WellDoneForm>
    T* showWellDoneForm() {
        return showForm<T>(WND_WELLDONE);
    }

    /// A form of a kind that takes no arguments, asked for by its window and
    /// made as that kind always is: the screens that open over everything
    /// (resting screen, parents' page, album) are added over the running
    /// scene, the others come back for the caller to add. Null when the slot
    /// is taken, the form could not be made, or the kind needs arguments (a
    /// programming error: those kinds are asked for by their show function).
    Form* showFormByID(WINDOW_ID id);

    /// A two-button dialog for a non-zero type, else a one-button one, added
    /// to the running scene at z-order 200 (several may be open); null if it
    /// could not be made.
    Form* showMessgeBox(MessageBoxArg& arg);

private:
    friend class lum::Singleton<UIFactory, engine::Ref>;
    UIFactory() = default;
};
