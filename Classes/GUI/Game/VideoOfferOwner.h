// What the screen under the reward-video offer hears back from it. The offer
// opens as a child of that screen (a chooser) and finds it as its parent;
// through this interface it needs no header of the screen that opened it.
#pragma once

class VideoOfferOwner {
public:
    /// Right before the offer asks the host for a video; the host may report
    /// the video watched within that call.
    virtual void onOfferVideoStarting() = 0;
    /// The offer closes without starting a video.
    virtual void onOfferDismissed() = 0;

protected:
    ~VideoOfferOwner() = default;
};
