/*
 * Shows the saved photos as a grid of cards and lets one be opened full size, handed to the host
 * or deleted. init places and wires the widgets, then fillGrid lists the folder and gives each
 * card its index into photos_ as tag. A tap turns that tag back into a file name, which view keeps
 * in viewed_; the viewer's actions and the back key go by that string, empty meaning that no photo
 * is open. Deleting passes through two dialogs before the file is removed, and the grid is then
 * rebuilt from the folder so that tags and photos_ agree again.
 */
#include "Classes/GUI/AlbumForm.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Classes/LumJni.h"
#include "Classes/UIFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr const char* kCardImage = "album_card.png";
// The photo inside a card, and the full view, in design units.
constexpr float kThumbWidth = 130, kThumbHeight = 170;
constexpr float kCardWidth = 150, kCardHeight = 200;
constexpr float kGap = 30;

std::string fullPathOf(const std::string& name) { return FileUtils::getInstance()->getWritablePath() + name; }

// A photo the game's host named: "photo-" ... ".png", nothing that climbs out.
bool isPhotoName(const std::string& name) {
    // "photo-" and ".png" take 10 characters, so at least one more must stand between them:
    // "photo-1.png" passes, "photo-.png" does not. Refusing a slash keeps the name directly inside
    // the folder.
    return name.size() > 10 && name.starts_with("photo-") && name.ends_with(".png") &&
           FileUtils::isSafeRelativeName(name) && name.find('/') == std::string::npos;
}

// Scales `image` to fit a `w` x `h` box, keeping its shape.
void fit(Node* image, float w, float h) {
    const Size size = image->getContentSize();
    // An image without a size would make the division below divide by zero; it keeps its scale
    // instead.
    if (size.width <= 0 || size.height <= 0) return;
    // The smaller ratio wins, so neither side sticks out: a 650 x 1700 photo in a 130 x 170 box
    // gets min(0.2, 0.1) = 0.1 and shows as 65 x 170.
    image->setScale(std::min(w / size.width, h / size.height));
}

}  // namespace

AlbumForm* AlbumForm::show() {
    return UIFactory::getInstance()->showOverScene<AlbumForm>(WND_ALBUM, kZOrder);
}

std::vector<std::string> AlbumForm::listPhotos() {
    std::vector<std::string> names;
    // With an error code a folder that cannot be opened gives an end iterator instead of an
    // exception, so the loop is skipped and the list comes back empty.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(FileUtils::getInstance()->getWritablePath(), ec)) {
        std::string name = entry.path().filename().string();
        // The cheap name test comes first; the second test leaves out a folder that is named like
        // a photo.
        if (isPhotoName(name) && entry.is_regular_file(ec)) names.push_back(name);
    }
    // The names carry the date and time they were taken.
    std::sort(names.rbegin(), names.rend());
    return names;
}

AlbumForm::AlbumForm() : Form(WND_ALBUM) {}

bool AlbumForm::init() {
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, "the album")) return false;
    // Comes after the layout is loaded, because it stretches rootLayout to the window; it also
    // keeps touches from reaching the page beneath.
    coverWindow();
    auto* panel = ui::Helper::seekWidgetByName(rootLayout, "Image_bg");
    grid_ = panel ? ui::Helper::seekWidgetByName(panel, "Panel_grid") : nullptr;
    // The only widget of these that may be missing: findWidgetIn logs its absence and fillGrid
    // tests for null.
    empty_ = panel ? findWidgetIn(panel, "Panel_empty") : nullptr;
    viewer_ = ui::Helper::seekWidgetByName(rootLayout, "Panel_viewer");
    fullImage_ =
        viewer_ ? dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(viewer_, "Image_full")) : nullptr;
    if (!panel || !grid_ || !viewer_ || !fullImage_) {
        log("%s: needs \"Image_bg\" with \"Panel_grid\", and \"Panel_viewer\" with \"Image_full\"",
            kLayoutFile);
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    panel->setPosition(Vec2(win.width / 2, win.height / 2));
    // The full view fills the window on any shape: the photo in the middle,
    // its three actions along the bottom, the way back at the top left.
    viewer_->setContentSize(win);
    fullImage_->setPosition(Vec2(win.width / 2, win.height / 2 + 50));
    const struct {
        const char* name;
        Vec2 at;
    } places[] = {{"Button_back", Vec2(80, win.height - 74)},
                  {"Button_gallery", Vec2(win.width / 2 - 150, 90)},
                  {"Button_mail", Vec2(win.width / 2, 90)},
                  {"Button_delete", Vec2(win.width / 2 + 150, 90)}};
    for (const auto& p : places)
        if (ui::Widget* button = ui::Helper::seekWidgetByName(viewer_, p.name)) button->setPosition(p.at);

    // Each button is sought under its own parent. One that the layout lacks is logged and skipped,
    // and the album still opens.
    const struct {
        ui::Widget* parent;
        const char* name;
        void (AlbumForm::*method)(Ref*, TouchType);
    } buttons[] = {{panel, "Button_close", &AlbumForm::onCloseButtonClicked},
                   {viewer_, "Button_back", &AlbumForm::onBackButtonClicked},
                   {viewer_, "Button_gallery", &AlbumForm::onGalleryButtonClicked},
                   {viewer_, "Button_mail", &AlbumForm::onMailButtonClicked},
                   {viewer_, "Button_delete", &AlbumForm::onDeleteButtonClicked}};
    for (const auto& b : buttons)
        if (ui::Widget* button = findWidgetIn(b.parent, b.name))
            button->addTouchEventListener(touchHandler(b.method));
    fillGrid();
    BulgeNode(panel, 0.6f, 1.0f, nullptr);
    return true;
}

void AlbumForm::fillGrid() {
    // The old cards go before photos_ is replaced, since their tags index the old list.
    grid_->removeAllChildren();
    photos_ = listPhotos();
    // The list is newest first, so cutting it at nine drops the oldest photos; nine also fills the
    // three columns by three rows laid out below.
    if (photos_.size() > static_cast<size_t>(kMaxPhotos)) photos_.resize(kMaxPhotos);
    // An empty album says where photos come from rather than showing a blank page.
    if (empty_) empty_->setVisible(photos_.empty());
    const Size box = grid_->getContentSize();
    for (size_t i = 0; i < photos_.size(); ++i) {
        auto* card = ui::Button::create(kCardImage, kCardImage, "", ui::TextureResType::PLIST);
        const int column = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        // Column centres lie 180 apart around the middle of the grid, row centres 220 apart from
        // the top. Photo 4 is column 1, row 1: x is the grid's middle, y is its height minus 100
        // minus 220.
        card->setPosition(Vec2(box.width / 2 + static_cast<float>(column - 1) * (kCardWidth + kGap),
                               box.height - kCardHeight / 2 - static_cast<float>(row) * (kCardHeight + 20)));
        card->setName("Button_photo_" + std::to_string(i));
        card->setTag(static_cast<int>(i));
        card->addTouchEventListener(touchHandler(&AlbumForm::onThumbnailClicked));
        auto* photo = ui::ImageView::create(fullPathOf(photos_[i]), ui::TextureResType::LOCAL);
        fit(photo, kThumbWidth, kThumbHeight);
        photo->setPosition(Vec2(kCardWidth / 2, kCardHeight / 2 + 4));
        // The photo covers most of the card; with its touch off, a tap on it reaches the card's
        // listener.
        photo->setTouchEnabled(false);
        card->addChild(photo, 1);
        grid_->addChild(card);
    }
}

void AlbumForm::view(const std::string& name) {
    viewed_ = name;
    fullImage_->loadTexture(fullPathOf(name), ui::TextureResType::LOCAL);
    const Size win = Director::getInstance()->getWinSize();
    // The limits leave room for the buttons: in a window 1000 high the photo is at most 670 high
    // around y = 550, so it spans 215 to 885.
    fit(fullImage_, win.width - 80, win.height - 330);
    viewer_->setVisible(true);
}

void AlbumForm::closeViewer() {
    // An empty viewed_ is what makes gallery, mail and delete ignore taps and lets the back key
    // close the album itself.
    viewed_.clear();
    viewer_->setVisible(false);
}

void AlbumForm::onThumbnailClicked(Ref* sender, TouchType type) {
    auto* card = dynamic_cast<Node*>(sender);
    // buttonReleased has to run for each touch event, not just the release, because it also starts
    // the press animation on BEGAN.
    if (!buttonReleased(sender, type) || !card) return;
    // A negative tag turns into a huge unsigned value, so the single range test below refuses it
    // too.
    const auto i = static_cast<size_t>(card->getTag());
    if (i >= photos_.size()) return;
    playSound(SOUND_BUTTON);
    view(photos_[i]);
}

void AlbumForm::onBackButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    closeViewer();
}

// The album is behind the grown-ups' gate already: these reach the host at once.
void AlbumForm::onGalleryButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type) || viewed_.empty()) return;
    playSound(SOUND_BUTTON);
    LumJni::getInstance()->FlushCapturePicture(viewed_.c_str());
}

void AlbumForm::onMailButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type) || viewed_.empty()) return;
    playSound(SOUND_BUTTON);
    LumJni::getInstance()->shareToEmail(viewed_.c_str());
}

void AlbumForm::onDeleteButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type) || viewed_.empty()) return;
    playSound(SOUND_BUTTON);
    showMessageBoxID("Item6", AlertHandler::of<AlbumForm>(this, &AlbumForm::onDeleteAsked), MT_YESNO);
}

void AlbumForm::onDeleteAsked(MBCLICK_TYPE type, void*) {
    // viewed_ is tested again because the viewer may have been closed since the question was
    // opened.
    if (type != MBCLICK_YES || viewed_.empty()) return;
    // The first dialog is still closing; the second opens over it.
    showMessageBoxID("Item7", AlertHandler::of<AlbumForm>(this, &AlbumForm::onDeleteConfirmed), MT_YESNO);
}

void AlbumForm::onDeleteConfirmed(MBCLICK_TYPE type, void*) {
    if (type != MBCLICK_YES || viewed_.empty()) return;
    // Built before closeViewer clears viewed_, and needed once more at the end as the texture's
    // key.
    const std::string path = fullPathOf(viewed_);
    std::error_code ec;
    // remove returns false both on an error and when the file was already gone; ec tells the two
    // apart. Either way the viewer closes and the grid is read afresh.
    if (!std::filesystem::remove(path, ec))
        log("%s: the photo could not be deleted (%s)", path.c_str(), ec ? ec.message().c_str() : "not there");
    closeViewer();
    fillGrid();
    // The key is the same full path the images were loaded by, so a later photo of that name is
    // read from its file and not taken from the cache.
    TextureCache::getInstance()->removeTextureForKey(path);
}

void AlbumForm::onCloseButtonClicked(Ref* sender, TouchType type) {
    if (!buttonReleased(sender, type)) return;
    playSound(SOUND_BUTTON);
    // Nothing may follow that touches a member: removal can destroy the form.
    removeFromParent(true);
}

void AlbumForm::onKeyReleased(EventKeyboard::KeyCode key, Event* event) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // Stops the press here, so that forms further on do not act on it as well.
    if (event) event->stopPropagation();
    if (!viewed_.empty())
        closeViewer();
    else
        removeFromParent(true);
}
