// The factory's table of forms: the one file that includes the forms the
// factory makes without being told their class (by window, and the dialogs),
// so that no form has to include another to open it. No form includes this
// file; UIFactory.h declares what it defines.
#include "Classes/GUI/AlbumForm.h"
#include "Classes/GUI/Dialog_Yes.h"
#include "Classes/GUI/Dialog_YesNo.h"
#include "Classes/GUI/Game/AdornForm.h"
#include "Classes/GUI/Game/BandAidForm.h"
#include "Classes/GUI/Game/BrushForm.h"
#include "Classes/GUI/Game/DrawForm.h"
#include "Classes/GUI/Game/GameForm.h"
#include "Classes/GUI/Game/NativeAdForm.h"
#include "Classes/GUI/Game/PictureForm.h"
#include "Classes/GUI/Game/ShaBuForm.h"
#include "Classes/GUI/Game/VideoForm.h"
#include "Classes/GUI/Game/WellDoneForm.h"
#include "Classes/GUI/HomeForm.h"
#include "Classes/GUI/LogoForm.h"
#include "Classes/GUI/ParentsForm.h"
#include "Classes/GUI/RestForm.h"
#include "Classes/GUI/SelectForm.h"
#include "Classes/UIFactory.h"
#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

// Each case passes back what that form's own show function returns, so a null from there reaches
// the caller unchanged. A window that gets a case here needs its form's header among the includes
// above.
Form* UIFactory::showFormByID(WINDOW_ID id) {
    switch (id) {
        case WND_LOGO:
            return showLogoForm();
        case WND_HOME:
            return showHomeForm();
        case WND_SELECT:
            return showSelectForm();
        case WND_GAME:
            return showGameForm();
        case WND_DRAW:
            return showDrawForm();
        case WND_BANDAID:
            return showBandAidForm();
        case WND_SHABU:
            return showShaBuForm();
        case WND_ADORN:
            return showAdornForm();
        case WND_BRUSH:
            return showBrushForm();
        case WND_PICTURE:
            return showPictureForm();
        case WND_VIDEO:
            return showVideoForm();
        case WND_NATIVEAD:
            return showNativeAdForm();
        case WND_WELLDONE:
            return showWellDoneForm();
        case WND_REST:
            return RestForm::show();
        case WND_PARENTS:
            return ParentsForm::show();
        case WND_ALBUM:
            return AlbumForm::show();
        // WND_MESSAGEBOX is one that ends up here: its dialogs need a text and a handler, which a
        // bare identifier cannot carry. Where the assertion lets execution go on, the caller gets
        // null.
        default:
            ENGINE_ASSERT(false, "this window's form needs arguments: ask for it by its show function");
            return nullptr;
    }
}

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
    // A null handler pointer becomes a default AlertHandler. The dialog keeps its own copy, so the
    // object that arg.handler points to may go once this call returns.
    AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
    // Only MT_YES gives the one-button dialog; any other type gets two buttons. The cast gives
    // both branches the common type Form*.
    Form* dialog = arg.type != MT_YES
                       ? static_cast<Form*>(Form::make<Dialog_YesNo>(arg.text, handler, arg.id))
                       : Form::make<Dialog_Yes>(arg.text, handler, arg.id);
    if (!dialog) return nullptr;
    // Order 200 puts the dialog above the album, which sits at 160. Without a running scene the
    // dialog is returned with no parent.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(dialog, 200);
    return dialog;
}
