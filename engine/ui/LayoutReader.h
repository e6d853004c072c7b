// Builds widget trees from layout files.
#pragma once

#include <string>

#include "engine/formats/WidgetDef.h"

namespace engine::ui {

class Widget;

/// Reads layout files (docs/formats.md) through FileUtils.
class LayoutReader {
public:
    static LayoutReader* getInstance();
    static void destroyInstance();

    /// The root widget of a layout file, autoreleased. A file that is
    /// missing or not a valid layout gives null and one log line naming the
    /// file and the problem. Inside a valid file, a widget of an unknown
    /// type is left out with its children, and a picture that cannot be
    /// found leaves its widget without it; both are logged with the file and
    /// the widget's name.
    Widget* widgetFromJsonFile(const std::string& fileName);

    /// Builds the tree of an already parsed layout; `fileName` labels log lines.
    static Widget* widgetFromDef(const WidgetDef& def, const std::string& fileName);

    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

private:
    LayoutReader() = default;
    ~LayoutReader() = default;
};

}  // namespace engine::ui
