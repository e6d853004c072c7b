// Runs an interval action over and over until it is stopped.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Time left over at the end of a round carries into the next one. The inner
/// action restarts at most once per frame, so a zero-duration inner action
/// runs once per frame rather than without end.
class RepeatForever : public ActionInterval {
public:
    /// `inner` is retained.
    static RepeatForever* create(ActionInterval* inner);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    const char* className() const override { return "RepeatForever"; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;
    ~RepeatForever() override;

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
