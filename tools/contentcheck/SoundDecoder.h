// Decodes sound files with the mixer library the game plays them with, on a
// silent device, so that a file the game could not play is found before it
// ships: a headless run never opens a sound.
#pragma once

#include <string>

namespace contentcheck {

class SoundDecoder {
public:
    /// Opens the mixer on a silent device unless the process has one open.
    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    /// Empty when `data` decodes to some sound; otherwise what is wrong.
    std::string problemOf(const std::string& data);

private:
    bool ready_ = false;
    bool ownsAudio_ = false;
    bool ownsMixer_ = false;
};

}  // namespace contentcheck
