// Finding widgets in a tree.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

class Helper {
public:
    /// The first widget named `name` at or below `root`, depth first in
    /// child order (not owned); null when there is none or `root` is null.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    /// The same by tag.
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace engine::ui
