// Message dialogs: the types, and the functions that show a text or a
// message of "Config/messageBox.json" in a one- or two-button dialog.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Ref;
}

enum MT_TYPE : int32_t {
    MT_YES = 0,    ///< one button
    MT_YESNO = 1,  ///< two buttons (so is any other non-zero value)
};

enum MBCLICK_TYPE : int32_t {
    MBCLICK_YES = 0,
    MBCLICK_NO = 1,
};

/// A dialog's callback: `function` if set, else `method` on `target`, else nothing.
struct AlertHandler {
    using Method = void (engine::Ref::*)(MBCLICK_TYPE, void*);
    using Function = void (*)(MBCLICK_TYPE, void*);

    engine::Ref* target = nullptr;  // not owned
    Method method = nullptr;
    Function function = nullptr;
    void* userData = nullptr;  // passed through unchanged

    void call(MBCLICK_TYPE button) const {
        if (function)
            function(button, userData);
        else if (target && method)
            (target->*method)(button, userData);
    }
    /// A handler calling `method` of `target` (a subclass method is fine).
    template <class T>
    static AlertHandler of(T* target, void (T::*method)(MBCLICK_TYPE, void*), void* userData = nullptr) {
        AlertHandler h;
        h.target = target;
        h.method = static_cast<Method>(method);
        h.userData = userData;
        return h;
    }
};

/// The replacement text of a style key.
struct FontStyle {
    std::string text;
};

using FontStyleMap = std::map<std::string, FontStyle>;

struct MessageBoxArg {
    std::string text;
    /// The message identifier the text came from ("" for a text of the caller's); it picks the pictures.
    std::string id;
    const AlertHandler* handler = nullptr;  // valid during the call only
    MT_TYPE type = MT_YES;
    FontStyleMap styles;
};

void showMessageBox(const std::string& text);
void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type);
void showMessageBox(const std::string& text, FontStyleMap& styles);
void showMessageBox(const std::string& text, const AlertHandler& handler, FontStyleMap& styles, MT_TYPE type);
void showMessageBoxID(const std::string& id);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type);
void showMessageBoxID(const std::string& id, FontStyleMap& styles);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, FontStyleMap& styles, MT_TYPE type);
/// The text of a message identifier; the identifier itself (logged) when the configuration lacks it.
std::string getMessageStringID(const std::string& id);
std::string getMessageStringID(const std::string& id, FontStyleMap& styles);
/// Every style key replaced by its text, keys in order.
std::string getMessageString(const std::string& text, FontStyleMap& styles);
