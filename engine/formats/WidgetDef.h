// The plain description of a widget tree, read from a layout file before any
// node is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/formats/TextureResType.h"

namespace engine::ui {

enum class WidgetType { Layout, Button, ImageView, Text };

/// One widget of a layout file with every default filled in. Positions and
/// sizes are design units in the parent's space; angles are degrees.
struct WidgetDef {
    WidgetType type = WidgetType::Layout;
    std::string name;
    int tag = -1;
    Vec2 position;
    /// Layout (0, 0), every other type (0.5, 0.5) unless the file says.
    Vec2 anchor;
    /// Set when the file gives one: the widget then has this size and
    /// stretches its picture; otherwise it takes its picture's size.
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    bool visible = true;
    /// Button true, every other type false unless the file says.
    bool touchEnabled = false;
    int zOrder = 0;
    /// ImageView picture, or Layout background picture.
    std::string image;
    /// Button pictures; empty pressed/disabled mean "none" (the button then
    /// zooms while pressed and shows its normal picture while disabled).
    std::string normal, pressed, disabled;
    TextureResType resType = TextureResType::PLIST;
    /// Text content, and a Button's title.
    std::string text;
    float fontSize = 24;
    Color3B textColor = Color3B::WHITE;
    std::optional<Color4B> backgroundColor;
    bool clipping = false;
    std::vector<WidgetDef> children;
};

/// A whole layout file: `{ "size": [w, h], "root": WIDGET }`.
struct LayoutDef {
    /// The design size the layout was made for; the root's size when it has none.
    Size designSize;
    WidgetDef root;

    /// Reads a layout document. A document that is not JSON, or a key of the
    /// wrong type anywhere, is logged once with `fileName` and what is wrong
    /// and gives false. A widget of an unknown type is logged and left out
    /// together with its children; the rest of the tree is kept.
    static bool parse(std::string_view text, const std::string& fileName, LayoutDef& out);
};

}  // namespace engine::ui
