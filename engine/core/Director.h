// The Director: the running scene, the frame loop, the virtual clock and the
// mapping between window pixels and design units.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class DirectorHooks;
class Node;
class Scene;
class Scheduler;

/// How the design resolution fits the window.
enum class ResolutionPolicy {
    EXACT_FIT,     ///< stretch both ways; no border, aspect not kept
    NO_BORDER,     ///< fill the window keeping aspect; parts of the design fall outside
    SHOW_ALL,      ///< show the whole design keeping aspect; letterbox borders
    FIXED_HEIGHT,  ///< keep the design height, widen or narrow the design to the window
    FIXED_WIDTH,   ///< keep the design width, heighten or shorten the design to the window
};

/// One per program (tests may destroy and recreate it). All on one thread.
///
/// mainLoop(dt) runs one frame, exactly in this order: hooks dispatch the
/// queued input; the scheduler runs timers, per-frame updates, then actions;
/// a scene asked for with replaceScene becomes the running one; hooks draw
/// the running scene; hooks hear frameEnded; the autorelease pool drains.
class Director {
public:
    /// The instance, created on first use.
    static Director* getInstance();
    /// The instance if one exists, else null (never creates one).
    static Director* peekInstance();
    /// Purges and deletes the instance; the next getInstance creates a fresh one.
    /// Registered hooks survive.
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Scenes ---

    /// Puts the first scene on stage at once (retained). With a scene already
    /// running it acts as replaceScene.
    void runWithScene(Scene* scene);
    /// Switches to `scene` in the next mainLoop, after the scheduler and before
    /// drawing: the old scene exits and is cleaned up, the new one enters, then the
    /// old one is released (its destructor runs then if nobody else holds it).
    /// A second call in the same frame wins over the first; a call made while the
    /// old scene leaves (from its onExit or cleanup) takes effect a frame later.
    void replaceScene(Scene* scene);
    /// The scene on stage, or null (not owned).
    Scene* getRunningScene() const { return runningScene_.get(); }
    /// The scene waiting to be switched to, or null (not owned).
    Scene* getNextScene() const { return nextScene_.get(); }

    // --- Frame loop and virtual clock ---

    /// One frame advancing the virtual clock by `dt` seconds. Does nothing while
    /// the animation is stopped.
    void mainLoop(float dt);
    /// One frame of the animation interval.
    void mainLoop();
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimationRunning() const { return animating_; }
    /// Seconds per frame wanted (1/60 by default); the platform loop paces by it.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    /// Frames run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Virtual seconds run so far.
    double getTotalTime() const { return totalTime_; }
    /// The dt of the current (or last) frame, in seconds.
    float getDeltaTime() const { return deltaTime_; }

    /// Asks for the end: the next mainLoop takes the scene off stage, releases it,
    /// drains the pool and stops the animation.
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }
    /// At once: takes the running scene off stage with cleanup, releases it and
    /// any pending scene, drains the autorelease pool and stops the animation.
    void purge();

    // --- Window and design resolution ---

    /// The window's drawable size in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    /// The size the game lays out in (design units) and how it fits the window.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The design size (after FIXED_* policies adapted it).
    const Size& getWinSize() const { return designSize_; }
    /// The design size in pixels.
    Size getWinSizeInPixels() const;
    /// The part of the design area that is inside the window (design units).
    const Size& getVisibleSize() const { return visibleSize_; }
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    /// Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Where the design area lies in the window, in pixels from the bottom-left.
    const Rect& getViewportRect() const { return viewport_; }
    /// Design space to clip space (orthographic over the design size).
    Mat4 getProjectionMatrix() const;
    /// Window pixels (origin top-left, y down) to design units (origin bottom-left).
    Vec2 convertToGL(const Vec2& windowPoint) const;
    /// Design units to window pixels (origin top-left).
    Vec2 convertToUI(const Vec2& designPoint) const;

    // --- Services ---

    /// Not owned by the caller; lives as long as the Director.
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }

    /// Registers `hooks` (not owned) for frames and node lifecycle. Hooks belong
    /// to the program, not to an instance: they are kept across destroyInstance,
    /// and adding or removing them needs no Director. A hook that is destroyed
    /// removes itself.
    static void addHooks(DirectorHooks* hooks);
    static void removeHooks(DirectorHooks* hooks);
    /// The registered hooks (null entries are ones removed during a pass).
    static const std::vector<DirectorHooks*>& hooks();

    /// Forwarded by Node; not for game code.
    void notifyNodeEntered(Node* node);
    void notifyNodeExited(Node* node);
    void notifyNodeCleanedUp(Node* node);
    static void notifyNodeDestroyed(Node* node);

private:
    Director();
    ~Director();

    void switchToNextScene();
    void updateViewport();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;

    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    double animationInterval_ = 1.0 / 60;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
    float deltaTime_ = 0;

    Size frameSize_{640, 960};
    Size requestedDesignSize_{640, 960};
    Size designSize_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    Size visibleSize_{640, 960};
    Vec2 visibleOrigin_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewport_{0, 0, 640, 960};
};

}  // namespace engine
