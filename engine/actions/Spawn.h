// Runs actions side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs its actions at the same time; the duration is the longest one.
/// Shorter actions finish (update(1)) when their own time is up; instant ones
/// run on the first step. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    /// Spawn::create(a, b, c ...): the actions are retained.
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    /// Every action reversed, side by side.
    Spawn* reverse() const override;
    const char* className() const override { return "Spawn"; }

    size_t getActionCount() const { return children_.size(); }
    /// The i-th action (not owned by the caller).
    FiniteTimeAction* getActionAt(size_t index) const { return children_[index].action.get(); }

protected:
    Spawn() = default;
    ~Spawn() override;

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };

    std::vector<Child> children_;
};

}  // namespace engine
