#include "Classes/UIFactory.h"

#include "Classes/GUI/Dialog_Yes.h"
#include "Classes/GUI/Dialog_YesNo.h"
#include "Classes/GUI/HomeForm.h"
#include "Classes/GUI/LogoForm.h"
#include "Classes/GUI/SelectForm.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

LogoForm* UIFactory::showLogoForm() { return showForm<LogoForm>(WND_LOGO); }
HomeForm* UIFactory::showHomeForm() { return showForm<HomeForm>(WND_HOME); }
SelectForm* UIFactory::showSelectForm() { return showForm<SelectForm>(WND_SELECT); }

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
    AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
    DialogBase* dialog = nullptr;
    if (arg.type != MT_YES)
        dialog = new Dialog_YesNo(arg.text, handler);
    else
        dialog = new Dialog_Yes(arg.text, handler);
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(dialog, 200);
    return dialog;
}
