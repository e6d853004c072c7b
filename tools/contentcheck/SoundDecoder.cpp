/*
 * Opens SDL's audio and mixer only where the process has not done so, and records what it opened
 * so that the destructor closes just that. If opening fails, `ready_` stays false and no file is
 * judged.
 */
#include "tools/contentcheck/SoundDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

namespace contentcheck {

SoundDecoder::SoundDecoder() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Nothing is heard: the check only decodes.
        SDL_SetHintWithPriority("SDL_AUDIODRIVER", "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        ownsAudio_ = true;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Zero means that no mixer is open yet.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
        ownsMixer_ = true;
    }
    ready_ = true;
}

SoundDecoder::~SoundDecoder() {
    // Undone in reverse order: the mixer goes before the audio subsystem it plays through.
    if (ownsMixer_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundDecoder::problemOf(const std::string& data) {
    if (!ready_) return "";  // no mixer here: the files cannot be judged
    if (data.compare(0, 4, "OggS") != 0) return "is not an OGG file";
    if (data.size() > INT_MAX) return "is too large to play";
    // The memory is not copied, so `data` must stay alive during the load; the final 1 lets the
    // mixer free the reader.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!chunk) return std::string("cannot be decoded: ") + Mix_GetError();
    const bool empty = chunk->alen == 0;
    Mix_FreeChunk(chunk);
    return empty ? "decodes to no sound at all (cut short?)" : "";
}

}  // namespace contentcheck
