// Runs actions one after another.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs its actions one after the other; the duration is their sum. Each
/// instant action runs exactly once, when the sequence's time reaches its
/// place (all of them on the first step of a zero-duration sequence). Null
/// entries are skipped, so a list ended by nullptr also works. When easing
/// makes the time run backwards, finished interval actions are rewound, but
/// instant ones are not run again.
class Sequence : public ActionInterval {
public:
    /// Sequence::create(a, b, c ...): the actions are retained.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    /// The reversed actions in reverse order.
    Sequence* reverse() const override;
    const char* className() const override { return "Sequence"; }

    size_t getActionCount() const { return children_.size(); }
    /// The i-th action (not owned by the caller).
    FiniteTimeAction* getActionAt(size_t index) const { return children_[index].action.get(); }

protected:
    Sequence() = default;
    ~Sequence() override;

private:
    enum class State : uint8_t { kIdle, kRunning, kDone };
    struct Child {
        RefPtr<FiniteTimeAction> action;
        double start = 0;  // seconds from the start of the sequence
        double end = 0;
        State state = State::kIdle;
    };

    void finishChild(Child& child);
    void rewindChild(Child& child);

    std::vector<Child> children_;
    size_t current_ = 0;
};

}  // namespace engine
