// What the parents' page changes besides the sound: every patient and every
// chooser tile opened on this device (for a device that plays no reward
// videos), or the progress started again. Both are stored at once.
#pragma once

class ParentSettings {
public:
    static bool isEverythingOpen();
    /// Every patient and every chooser tile unlocked, now and at every later start.
    static void openEverything();
    /// Every patient locked again but the first, the chooser tiles locked as
    /// on a new run, the next run starting on the first patient; the other
    /// stored settings (sound, first launch) are kept.
    static void startAgain();
};
