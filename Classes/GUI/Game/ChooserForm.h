// What the five nine-tile choosers (band-aid, gauze, brush colour, stamp
// picture, adornment) share: tiles 0..2 are free, 3..8 wait behind a reward
// video, a pick is told by a notification and closes the chooser.
#pragma once

#include <array>

#include "Classes/GUI/Form.h"
#include "Classes/GUI/Game/VideoOfferOwner.h"

class Player;

namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

class ChooserForm : public Form, public VideoOfferOwner {
public:
    static constexpr int kTileCount = 9;
    /// Tag of the video sign on a locked tile.
    static constexpr int kVideoIconTag = 110;

    /// Where a tile's video sign sits.
    enum class IconPlace {
        Corner,  // the tile's lower right corner, tilted
        Centre,  // a little right of and below the middle
    };

    /// What tells one chooser from another.
    struct Style {
        const char* layoutFile;
        /// A tile's name is this followed by its number 1..9.
        const char* tilePrefix;
        /// Tags come from the layout (and must be 0..8); otherwise the form
        /// gives tile i the tag i.
        bool tagsFromLayout;
        /// The white strip under the host's banner.
        bool bannerStrip;
        IconPlace iconPlace;
        /// SOUND_BUTTON on a tile tap.
        bool tapSound;
        /// The player's choice is written at every tap, locked tile or not;
        /// otherwise only when a tile is picked.
        bool chooseOnTap;
        const char* pickNotice;
        /// Posted after the chooser closed on a pick; may be null.
        const char* afterPickNotice;
        /// Posted by the close button; may be null.
        const char* closeNotice;
        /// The player's lock flags of this chooser's tiles.
        bool (Player::*isLocked)(int) const;
        void (Player::*setLocked)(int, bool);
        /// The player's choice of this chooser.
        int Player::*choice;
        /// An unlock also makes the unlocked tile the choice.
        bool chooseOnUnlock;
    };

    bool init() override;

    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
    /// The host reports a watched reward video: the tile whose video this
    /// chooser started unlocks, once. Any other report changes nothing.
    void onLockVideoNot(engine::Ref* object);

    /// Told by the video offer right before it asks the host for a video;
    /// the host may report the video watched within that call.
    void onOfferVideoStarting() override;
    /// Told by the video offer when it closes without starting a video.
    void onOfferDismissed() override;

    /// Tile i (null when the layout lacks it).
    engine::ui::Button* getChoiceButton(int i) const;
    /// The video sign of tile i (null when the tile is missing).
    engine::ui::Widget* getVideoIcon(int i) const;
    /// The tile whose watched video would unlock it; -1 while no video runs.
    int getPendingVideoIndex() const { return pendingVideoIndex; }

protected:
    ChooserForm(WINDOW_ID id, const Style& style);

    /// The tap handler every chooser wires its tiles to.
    void onChoiceClicked(engine::Ref* sender, TouchType type);
    /// Each class wires its tiles to its own handler name.
    virtual engine::ui::Widget::TouchCallback choiceHandler() = 0;

    bool isTileLocked(int k) const;
    /// Clears the player's lock flag of tile k (and makes it the choice where the style says so).
    void unlockTile(int k);
    /// Stores k as the player's choice of this chooser.
    void choose(int k);

    /// The nine choice buttons, indexed by their tags.
    std::array<engine::ui::Button*, kTileCount> choiceButtons{};  // not owned: in the layout
    /// The tile whose offer is open; -1 when none is.
    int offeredIndex = -1;
    /// The tile whose video has been started and not yet reported; -1 when none.
    int pendingVideoIndex = -1;

private:
    void addVideoIcon(engine::ui::Button* tile, bool locked) const;
    /// Posts `name` unless it is null.
    static void post(const char* name);

    Style style_;
};
