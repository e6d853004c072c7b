// The reward-video offer over a locked choice: one pulsing button starts a
// video through the host, or says that none is ready. The chooser under it
// (its parent) hears whether a video was started.
#pragma once

#include "Classes/GUI/Form.h"

namespace engine::ui {
class ImageView;
}

class VideoForm : public Form {
public:
    VideoForm();
    bool init() override;

    /// Only closes: the choice stays locked.
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
    /// Starts a reward video, or shows "Item4" when none is ready; closes either way.
    void onVidoeButtonClicked(engine::Ref* sender, TouchType type);

    engine::ui::ImageView* getBgImage() const { return bgImage; }

private:
    /// Tells the screen underneath (a VideoOfferOwner), if any, that the offer closes without a video.
    void dismissOffer();

    engine::ui::ImageView* bgImage = nullptr;  // not owned: in the layout
};
