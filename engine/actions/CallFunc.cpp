#include "engine/actions/CallFunc.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    action->autorelease();
    return action;
}

CallFunc::~CallFunc() = default;

void CallFunc::execute() {
    if (!function_) return;
    // The function may drop the last references to its node or to this
    // action (removing the node stops the sequence we are in).
    RefPtr<Node> keepTarget(target_);
    RefPtr<CallFunc> keepSelf(this);
    function_();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFunc* CallFunc::reverse() const { return clone(); }

}  // namespace engine
