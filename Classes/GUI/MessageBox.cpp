/*
 * Gathers the ways to ask for a message box into one request: the overloads fill in what the
 * caller left out (no handler, MT_YES, no styles) and end in show(), which hands a MessageBoxArg
 * to UIFactory. The ID forms first look their text up in the message table and pass the identifier
 * along with it.
 */
#include "Classes/GUI/MessageBox.h"

#include "Classes/ConfigDataCenter.h"
#include "Classes/LumString.h"
#include "Classes/UIFactory.h"
#include "engine/base/Log.h"

namespace {
void show(const std::string& text, const AlertHandler& handler, MT_TYPE type, const FontStyleMap* styles,
          const std::string& id = std::string()) {
    MessageBoxArg arg;
    arg.text = text;
    arg.id = id;
    // Only a pointer is passed, and it holds for this call alone: overloads without a handler give
    // a temporary AlertHandler{} that is gone once show() has returned.
    arg.handler = &handler;
    arg.type = type;
    if (styles) arg.styles = *styles;
    UIFactory::getInstance()->showMessgeBox(arg);
}
}  // namespace

void showMessageBox(const std::string& text) { show(text, AlertHandler{}, MT_YES, nullptr); }

void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type) {
    show(text, handler, type, nullptr);
}

void showMessageBox(const std::string& text, FontStyleMap& styles) {
    show(text, AlertHandler{}, MT_YES, &styles);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, FontStyleMap& styles,
                    MT_TYPE type) {
    show(text, handler, type, &styles);
}

void showMessageBoxID(const std::string& id) {
    show(getMessageStringID(id), AlertHandler{}, MT_YES, nullptr, id);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type) {
    show(getMessageStringID(id), handler, type, nullptr, id);
}

void showMessageBoxID(const std::string& id, FontStyleMap& styles) {
    show(getMessageStringID(id), AlertHandler{}, MT_YES, &styles, id);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, FontStyleMap& styles,
                      MT_TYPE type) {
    show(getMessageString(getMessageStringID(id), styles), handler, type, &styles, id);
}

std::string getMessageStringID(const std::string& id) {
    const rapidjson::Document* texts = ConfigDataCenter::getInstance()->messageBox();
    // No table, an unknown identifier or a value that is not a string (say, the number 5) all end
    // in the fallback below, so the caller gets a text to show in each case.
    if (texts && texts->IsObject()) {
        auto it = texts->FindMember(id.c_str());
        if (it != texts->MemberEnd() && it->value.IsString()) return it->value.GetString();
    }
    engine::log("Config/messageBox.json: no message \"%s\"; showing the identifier", id.c_str());
    return id;
}

std::string getMessageStringID(const std::string& id, FontStyleMap& styles) {
    return getMessageString(getMessageStringID(id), styles);
}

std::string getMessageString(const std::string& text, FontStyleMap& styles) {
    std::string result = text;
    // The replacements run one after another on the same string, so a key contained in the text of
    // an earlier style is replaced as well. With no styles the text comes back unchanged.
    for (const auto& [key, style] : styles) lum::LumString::replace(result, key, style.text);
    return result;
}
