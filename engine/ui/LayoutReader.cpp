// Layout files into widget trees.
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Turns layout files into trees of live widgets. widgetFromJsonFile parses the text into a
// LayoutDef and hands its root to widgetFromDef, which calls itself for the children. For each
// node makeWidget creates the concrete widget and applies what only that type has, then
// widgetFromDef sets the shared properties. Picture names pass through usable first, so a missing
// picture costs the widget its image but not its place in the tree. The single reader is created
// on demand and holds no state of its own.
LayoutReader*& instance() {
    static LayoutReader* reader = nullptr;
    return reader;
}

// Checked here rather than left to the widget, so the log line can name the
// layout file as well as the widget.
bool pictureExists(const std::string& picture, TextureResType type, const WidgetDef& def,
                   const std::string& fileName) {
    // An empty name means no picture was asked for, so nothing is logged.
    if (picture.empty()) return false;
    bool found = type == TextureResType::PLIST
                     ? SpriteFrameCache::getInstance()->getSpriteFrameByName(picture) != nullptr
                     : FileUtils::getInstance()->isFileExist(picture);
    if (!found)
        log("layout %s: widget \"%s\": %s \"%s\" not found; the widget is kept without it", fileName.c_str(),
            def.name.c_str(), type == TextureResType::PLIST ? "sprite frame" : "picture file",
            picture.c_str());
    return found;
}

// Maps a missing picture to an empty name, which the callers treat as no picture. A missing
// background is thus logged once, here, and not again by findPicture.
std::string usable(const std::string& picture, const WidgetDef& def, const std::string& fileName) {
    return pictureExists(picture, def.resType, def, fileName) ? picture : std::string();
}

// Null means that create failed or that the type has no case here; widgetFromDef then drops the
// node with its whole subtree.
Widget* makeWidget(const WidgetDef& def, const std::string& fileName) {
    switch (def.type) {
        case WidgetType::Layout: {
            Layout* layout = Layout::create();
            if (!layout) return nullptr;
            if (def.backgroundColor) layout->setBackGroundColor(*def.backgroundColor);
            std::string image = usable(def.image, def, fileName);
            if (!image.empty()) {
                // The picture must be set before its size is read: a 300x200 image makes an
                // unsized panel 300x200. A file that exists but does not load leaves no sprite,
                // and the panel gets a zero size.
                layout->setBackGroundImage(image, def.resType);
                // A panel without a size of its own is as large as its picture.
                if (!def.size) layout->setContentSize(layout->getBackGroundImageTextureSize());
            }
            layout->setClippingEnabled(def.clipping);
            return layout;
        }
        case WidgetType::Button: {
            Button* button = Button::create();
            if (!button) return nullptr;
            button->loadTextures(usable(def.normal, def, fileName), usable(def.pressed, def, fileName),
                                 usable(def.disabled, def, fileName), def.resType);
            // Font size and colour are applied only along with a title.
            if (!def.text.empty()) {
                button->setTitleFontSize(def.fontSize);
                button->setTitleColor(def.textColor);
                button->setTitleText(def.text);
            }
            return button;
        }
        case WidgetType::ImageView: {
            ImageView* view = ImageView::create();
            if (!view) return nullptr;
            std::string image = usable(def.image, def, fileName);
            if (!image.empty()) view->loadTexture(image, def.resType);
            return view;
        }
        case WidgetType::Text: {
            Text* text = Text::create();
            if (!text) return nullptr;
            text->setFontSize(def.fontSize);
            text->setTextColor(Color4B(def.textColor));
            text->setString(def.text);
            return text;
        }
    }
    return nullptr;
}

}  // namespace

LayoutReader* LayoutReader::getInstance() {
    if (!instance()) instance() = new LayoutReader();
    return instance();
}

// Clearing the pointer lets a later getInstance make a new reader; calling this with none made
// does nothing.
void LayoutReader::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

Widget* LayoutReader::widgetFromJsonFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(fileName)) {
        log("layout %s: no such file", fileName.c_str());
        return nullptr;
    }
    LayoutDef def;
    if (!LayoutDef::parse(files->getStringFromFile(fileName), fileName, def)) return nullptr;
    return widgetFromDef(def.root, fileName);
}

Widget* LayoutReader::widgetFromDef(const WidgetDef& def, const std::string& fileName) {
    Widget* widget = makeWidget(def, fileName);
    if (!widget) return nullptr;
    widget->setName(def.name);
    widget->setTag(def.tag);
    widget->setAnchorPoint(def.anchor);
    if (def.size) {
        // This switch comes first: while a widget follows its picture, setContentSize only stores
        // the custom size and the content size stays the natural one.
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(*def.size);
    }
    widget->setPosition(def.position);
    widget->setScale(def.scale.x, def.scale.y);
    widget->setRotation(def.rotation);
    widget->setOpacity(def.opacity);
    widget->setColor(def.color);
    widget->setVisible(def.visible);
    widget->setTouchEnabled(def.touchEnabled);
    // For the root this is the only place its z-order is applied; children get the same value
    // again in addChild.
    widget->setLocalZOrder(def.zOrder);
    for (const WidgetDef& childDef : def.children) {
        Widget* child = widgetFromDef(childDef, fileName);
        // A child that could not be made is skipped, and its siblings are still built.
        if (child) widget->addChild(child, childDef.zOrder);
    }
    return widget;
}

}  // namespace engine::ui
