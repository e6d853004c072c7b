// The one place where forms are made: each show function refuses to make a
// second form of a kind that is open.
#pragma once

#include <utility>

#include "Classes/GUI/MessageBox.h"
#include "Classes/Singleton.h"
#include "Classes/UIManager.h"
#include "engine/base/Ref.h"

class Form;
class HomeForm;
class LogoForm;
class SelectForm;

class UIFactory : public lum::Singleton<UIFactory, engine::Ref> {
public:
    /// The show pattern: null when the slot of `T` is taken; otherwise a new
    /// T(args...) that ran its creation step, autoreleased (null if the step
    /// failed). The caller adds it to a parent.
    template <class T, class... Args>
    T* showForm(WINDOW_ID id, Args&&... args) {
        if (UIManager::getInstance()->findForm(id)) return nullptr;
        T* form = new T(std::forward<Args>(args)...);
        if (!form->init()) {
            form->release();
            return nullptr;
        }
        form->autorelease();
        return form;
    }

    LogoForm* showLogoForm();
    HomeForm* showHomeForm();
    SelectForm* showSelectForm();

    /// A two-button dialog for a non-zero type, else a one-button one, added
    /// to the running scene at z-order 200 (several may be open); null if it
    /// could not be made.
    Form* showMessgeBox(MessageBoxArg& arg);

private:
    friend class lum::Singleton<UIFactory, engine::Ref>;
    UIFactory() = default;
};
