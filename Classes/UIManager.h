// The window manager: which form holds each window slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Classes/Singleton.h"
#include "engine/base/Ref.h"

class Form;

/// Window slots of the forms; -1 is no slot.
enum WINDOW_ID : int32_t {
    WND_NONE = -1,
    WND_LOGO = 0,
    WND_HOME = 1,
    WND_SELECT = 2,
    WND_GAME = 3,
    WND_DRAW = 4,
    WND_PHOTO = 5,
    WND_BANDAID = 6,
    WND_ZOOM = 7,
    WND_MESSAGEBOX = 9,
    WND_CASE = 11,
    WND_ADORN = 12,
    WND_BRUSH = 13,
    WND_PICTURE = 14,
    WND_PERFECT = 15,
    WND_SHABU = 16,
    WND_BACTERIA = 17,
    WND_VIDEO = 18,
    WND_NATIVEAD = 19,
    WND_WELLDONE = 20,
    WND_GATE = 21,
    WND_PARENTS = 22,
    WND_REST = 23,
    WND_ALBUM = 24,
    WND_COUNT = 25,
};

class UIManager : public lum::Singleton<UIManager, engine::Ref> {
public:
    /// Stores `form` in its slot (replacing what was there); -1 stores nothing and gives null.
    Form* createForm(WINDOW_ID id, Form* form);
    /// The form in the slot, or null (not owned).
    Form* findForm(WINDOW_ID id) const;
    /// Where a patient's treatment is under way: the open zoom view, else
    /// the treatment form, else null (not owned). Completion is told there.
    Form* findTreatmentForm() const;
    /// Runs playCompleteAction() on findTreatmentForm(), when there is one:
    /// how the records tell that a view is cleared or the tools are all used.
    /// Defined with Form (Form.cpp), so that the records include no form.
    void playTreatmentComplete() const;
    /// Empties the slot; -1 does nothing.
    void releaseForm(WINDOW_ID id);

private:
    friend class lum::Singleton<UIManager, engine::Ref>;
    UIManager() = default;
    static bool inRange(WINDOW_ID id) { return id >= 0 && id < WND_COUNT; }

    std::array<Form*, WND_COUNT> forms_{};  // not owned: each form frees its slot when destroyed
};
