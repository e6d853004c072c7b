// The loading screen: the logo and a looping animation while the sprite
// sheets of "Config/gather.json" load, one per frame.
#pragma once

#include <string>
#include <vector>

#include "Classes/GUI/Form.h"

class LogoForm : public Form {
public:
    LogoForm();
    bool init() override;
    /// One step per frame: a sheet, then an idle frame, then the player and the home scene.
    void updateLoading(float dt);

    const std::vector<std::string>& getPreloadFiles() const { return preloadFiles; }
    int getLoadedCount() const { return loadedCount; }

private:
    std::vector<std::string> preloadFiles;
    int loadedCount = 0;
};
