// How modules above the core plug into the frame and the node lifecycle
// without the core knowing them (input, listeners, drawing).
#pragma once

namespace engine {

class Node;
class Scene;

/// Every hook does nothing by default; override what a module needs. Hooks
/// are registered with Director::addHooks and are not owned by the Director;
/// a hook leaves the list by itself when it is destroyed.
class DirectorHooks {
public:
    virtual ~DirectorHooks();

    /// First thing of a frame: deliver the input queued since the last one.
    virtual void dispatchQueuedInput() {}
    /// After the scheduler and a pending scene switch; `scene` is never null.
    virtual void drawScene(Scene* scene) { (void)scene; }
    /// Last thing of a frame before the autorelease pool drains.
    virtual void frameEnded() {}
    /// The running scene changed (after the new one entered); `scene` may be null on purge.
    virtual void runningSceneChanged(Scene* scene) { (void)scene; }

    /// A node went on stage (called from Node::onEnter, parent before children).
    virtual void nodeEntered(Node* node) { (void)node; }
    /// A node left the stage (called from Node::onExit).
    virtual void nodeExited(Node* node) { (void)node; }
    /// A node was cleaned up: whatever belongs to it should go.
    virtual void nodeCleanedUp(Node* node) { (void)node; }
    /// A node is being destroyed; the pointer must not be used afterwards.
    virtual void nodeDestroyed(Node* node) { (void)node; }
};

}  // namespace engine
