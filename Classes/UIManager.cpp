/*
 * Keeps one unowned form pointer per window id, bounds-checking each id before it indexes the
 * table.
 */
#include "Classes/UIManager.h"

Form* UIManager::createForm(WINDOW_ID id, Form* form) {
    if (!inRange(id)) return nullptr;
    forms_[static_cast<size_t>(id)] = form;
    return form;
}

Form* UIManager::findForm(WINDOW_ID id) const {
    return inRange(id) ? forms_[static_cast<size_t>(id)] : nullptr;
}

Form* UIManager::findTreatmentForm() const {
    Form* zoom = findForm(WND_ZOOM);
    return zoom ? zoom : findForm(WND_GAME);
}

void UIManager::releaseForm(WINDOW_ID id) {
    // Clears by id alone, whichever form holds the slot now.
    if (inRange(id)) forms_[static_cast<size_t>(id)] = nullptr;
}
