// The photo album of the parents' page: the photos the child saved, found in
// the data folder, as thumbnails; one at a time full size, to hand to the
// host's gallery or mail, or to delete (asked twice).
#pragma once

#include <string>
#include <vector>

#include "Classes/GUI/Form.h"

namespace engine::ui {
class ImageView;
class Widget;
}  // namespace engine::ui

class AlbumForm : public Form {
public:
    static constexpr const char* kLayoutFile = "UI_Album.json";
    /// Above the parents' page, below the dialogs (200).
    static constexpr int kZOrder = 160;
    /// Thumbnails shown, newest first.
    static constexpr int kMaxPhotos = 9;

    /// Opens the album over the running scene; null when it is open already or cannot be shown.
    static AlbumForm* show();
    /// The photo names ("photo-….png") in the data folder, newest first.
    static std::vector<std::string> listPhotos();

    AlbumForm();
    bool init() override;
    /// The back key leaves the full view, else the album.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

    void onThumbnailClicked(engine::Ref* sender, TouchType type);
    void onBackButtonClicked(engine::Ref* sender, TouchType type);
    void onGalleryButtonClicked(engine::Ref* sender, TouchType type);
    void onMailButtonClicked(engine::Ref* sender, TouchType type);
    void onDeleteButtonClicked(engine::Ref* sender, TouchType type);
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);
    /// The first and the second "delete?" answered.
    void onDeleteAsked(MBCLICK_TYPE type, void* userData);
    void onDeleteConfirmed(MBCLICK_TYPE type, void* userData);

    const std::vector<std::string>& getPhotos() const { return photos_; }
    /// The photo shown full size, "" while none is.
    const std::string& getViewed() const { return viewed_; }

private:
    /// The thumbnails of the photos in the folder now.
    void fillGrid();
    void view(const std::string& name);
    void closeViewer();

    std::vector<std::string> photos_;
    std::string viewed_;
    // Not owned: parts of this form's layout.
    engine::ui::Widget* grid_ = nullptr;
    engine::ui::Widget* empty_ = nullptr;  // shown while there is no photo; optional
    engine::ui::Widget* viewer_ = nullptr;
    engine::ui::ImageView* fullImage_ = nullptr;
};
