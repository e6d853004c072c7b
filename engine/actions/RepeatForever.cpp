#include "engine/actions/RepeatForever.h"

#include "engine/base/Assert.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    if (!ENGINE_CHECK(inner != nullptr, "RepeatForever of a null action")) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_ = inner;
    repeat->initWithDuration(inner->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    double over = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // The time past the end starts the next round, unless it would finish that
    // round too (a round shorter than a frame): one restart per frame at most.
    if (over > 0 && over < inner_->getDuration()) inner_->step(static_cast<float>(over));
}

void RepeatForever::update(float /*t*/) {}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

}  // namespace engine
