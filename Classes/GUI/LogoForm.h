// The loading screen: the logo and a looping animation while the sprite
// sheets of "Config/gather.json" load, one per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/GUI/Form.h"
#include "engine/nodes/SheetPreloader.h"

class LogoForm : public Form {
public:
    LogoForm();
    bool init() override;
    /// The logo's sheet, the listed ones it loads (those the home screen
    /// shows) and the home screen's others, in the order they are added (bad
    /// records left out without a word: the form reports them).
    static std::vector<std::string> sheetsToLoad();
    /// One step per frame: a listed sheet (loaded when the home screen
    /// shows it; the rest wait for their screens), then an idle frame, then
    /// the player and the home scene.
    void updateLoading(float dt);

    const std::vector<std::string>& getPreloadFiles() const { return preloadFiles; }
    int getLoadedCount() const { return loadedCount; }

private:
    std::vector<std::string> preloadFiles;
    int loadedCount = 0;
    // Decodes the logo's sheet and every listed sheet on worker threads from
    // the start, so each frame's sheet only waits (if at all) and uploads;
    // null when the host's preloader already holds them all.
    std::unique_ptr<engine::SheetPreloader> preloader;
};
