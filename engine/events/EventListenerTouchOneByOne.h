// A touch listener that claims single touches.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

/// onTouchBegan decides: returning true claims the touch, and then that
/// touch's moved, ended and cancelled events come to this listener (and to
/// other claimers), never to one that did not claim it. A swallowing
/// listener that claims a touch keeps it from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    /// A new, autoreleased listener.
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    /// Needs onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    /// The touches this listener claimed and that have not ended yet (not owned).
    const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    ~EventListenerTouchOneByOne() override;

    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_;  // not owned: the dispatcher holds live touches
};

}  // namespace engine
