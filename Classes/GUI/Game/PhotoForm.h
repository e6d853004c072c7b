// The photo screen: the source form's picture with the logo, saved once into
// the writable folder, then handed to the gallery and, when asked, the mail.
#pragma once

#include <string>

#include "Classes/GUI/Form.h"
#include "engine/base/RefPtr.h"

namespace engine {
class RenderTexture;
class Ref;
class Sprite;
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace engine

class PhotoForm : public Form {
public:
    explicit PhotoForm(Form* source);
    bool init() override;
    /// A photo saved but not yet handed to the gallery is handed over now, so
    /// closing within the one-second wait (or being closed) loses nothing.
    void onExit() override;

    void onFaceButtonClicked(engine::Ref* sender, TouchType type);
    void onPhotoButtonClicked(engine::Ref* sender, TouchType type);
    void onCloseButtonClicked(engine::Ref* sender, TouchType type);

    /// Takes the source form's picture, puts the logo on it and shows the preview.
    void addPictureImg();
    /// Writes the photo once; true when it is on disk (now or from an earlier
    /// press). A failed save leaves no path behind, so the next press retries.
    bool saveCapturePicture(char* unused);
    /// Tells the host the saved photo may go into the gallery.
    void FlushCapturePicture();
    /// Sends the mail once the photo is in the gallery and the mail was asked for.
    void CapturePictureComplete();
    void onCloseButtonCallback();
    void shareToEmailCallback(char* path);
    void initUI();

    const std::string& getPhotoPath() const { return photoPath; }
    bool isEmailRequested() const { return emailRequested; }
    bool isPhotoFlushed() const { return photoFlushed; }
    engine::Sprite* getCaptureSprite() const { return captureSprite; }
    engine::ui::Layout* getPhotoPanel() const { return photoPanel; }

private:
    /// The photo cannot stay once its subject is gone or a finishing screen
    /// took over: it would sit under them and keep the photo slot taken.
    bool isSourceReplaced() const;
    /// The source form still exists (so it may be asked for its picture).
    bool isOwnerAlive() const;
    /// Leaves at once (no shrink), as when the screen under it changed.
    void closeNow();

    Form* ownerForm = nullptr;  // not owned: may go before this form; used only while isOwnerAlive()
    WINDOW_ID ownerId_ = WND_NONE;
    engine::ui::ImageView* cameraBg = nullptr;  // not owned: a node of the layout
    engine::ui::Layout* photoPanel = nullptr;   // not owned: a node of the layout
    engine::Sprite* captureSprite = nullptr;    // not owned: a hidden child of this form
    engine::RefPtr<engine::RenderTexture> previewTexture;
    std::string photoPath;
    bool emailRequested = false;
    bool photoFlushed = false;
    bool albumNoticeWanted = false;  // the gallery button was pressed: tell once the photo is there
    bool closing_ = false;
};
