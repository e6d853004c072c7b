// Looking into the running scene from outside: the nodes scripts point at,
// and the dump of what is on stage.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

namespace app {

class SceneQuery {
public:
    /// The front-most (last drawn) node below and including `root` whose
    /// name is `name`, among the nodes that are shown (they and all their
    /// ancestors visible); null when none (not owned).
    static engine::Node* findByName(engine::Node* root, const std::string& name);
    static engine::Node* findByTag(engine::Node* root, int tag);
    /// The centre of the node's content box in world (design) units.
    static engine::Vec2 worldCentre(const engine::Node* node);

    /// One line per node, parent first, children in drawing order, two
    /// spaces of indent per level: `CLASS name=NAME tag=TAG pos=X,Y
    /// scale=SX,SY rot=R opacity=O visible=0|1` and the node's own
    /// Node::dumpFields(). A hidden node is listed
    /// (visible=0) but its subtree, which cannot be seen, is not.
    static void dump(engine::Node* root, const std::function<void(const std::string& line)>& out);
};

}  // namespace app
