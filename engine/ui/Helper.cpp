// Widget lookup.
#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

// Nodes that are not widgets never match, but their children are still searched, so a widget below
// a plain node is found. With duplicate names a parent wins over its descendants.
Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    auto* widget = dynamic_cast<Widget*>(root);
    if (widget && widget->getName() == name) return widget;
    for (const RefPtr<Node>& child : root->getChildren())
        if (Widget* found = seekWidgetByName(child.get(), name)) return found;
    return nullptr;
}

// Same walk as seekWidgetByName(), comparing tags.
Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root) return nullptr;
    auto* widget = dynamic_cast<Widget*>(root);
    if (widget && widget->getTag() == tag) return widget;
    for (const RefPtr<Node>& child : root->getChildren())
        if (Widget* found = seekWidgetByTag(child.get(), tag)) return found;
    return nullptr;
}

}  // namespace engine::ui
