/*
 * Counts played seconds per local day in the save store and compares them with the chosen
 * allowance. A one-second timer on the home, select and game scenes adds to the count; on home and
 * select it also asks for the resting screen once the allowance is reached. The count is valid
 * only together with the stored day number: readers take another day's count as 0, and the timer
 * sets the day before it adds.
 */
#include "Classes/PlayTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "Classes/SaveManage.h"
#include "Classes/UIFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace {

constexpr const char* kCountKey = "PlayTime.count";
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

std::function<int64_t()>& overridingClock() {
    static std::function<int64_t()> c;
    return c;
}

SaveManage* store() { return SaveManage::getInstance(); }

// Integer division gives the day number: 86399 local seconds are day 0, 86400 are day 1.
int today() { return static_cast<int>(PlayTime::now() / kSecondsPerDay); }

// Starts the count afresh when the stored day is not today.
void rollDay() {
    if (store()->getIntSave(SAVE_PLAY_DAY, -1) == today()) return;
    store()->setIntSave(SAVE_PLAY_DAY, today());
    store()->setIntSave(SAVE_PLAY_SECONDS, 0);
}

}  // namespace

int64_t PlayTime::now() {
    if (overridingClock()) return overridingClock()();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Adding the offset from UTC (3600 at UTC+1) makes the day change at local midnight.
    return static_cast<int64_t>(t) + local.tm_gmtoff;
}

void PlayTime::setClock(std::function<int64_t()> c) { overridingClock() = std::move(c); }

int PlayTime::getMinutes() {
    int minutes = store()->getIntSave(SAVE_PLAY_MINUTES, 0);
    // A stored value outside the choices reads as 0, which turns the reminder off.
    return std::find(std::begin(kChoices), std::end(kChoices), minutes) != std::end(kChoices) ? minutes : 0;
}

void PlayTime::setMinutes(int minutes) {
    if (std::find(std::begin(kChoices), std::end(kChoices), minutes) == std::end(kChoices)) {
        engine::log("PlayTime: %d minutes is not an allowance (0, 15, 30 or 45); kept %d", minutes,
                    getMinutes());
        return;
    }
    store()->setIntSave(SAVE_PLAY_MINUTES, minutes);
}

int PlayTime::getSecondsToday() {
    return store()->getIntSave(SAVE_PLAY_DAY, -1) == today() ? store()->getIntSave(SAVE_PLAY_SECONDS, 0) : 0;
}

bool PlayTime::isTimeUp() {
    int minutes = getMinutes();
    // For 15 minutes this turns true at 900 seconds.
    return minutes > 0 && getSecondsToday() >= minutes * 60;
}

void PlayTime::grantMore() {
    store()->setIntSave(SAVE_PLAY_DAY, today());
    store()->setIntSave(SAVE_PLAY_SECONDS, 0);
}

void PlayTime::onScene(engine::Scene* scene, ESceneID id) {
    if (!scene || (id != SCENE_HOME && id != SCENE_SELECT && id != SCENE_GAME)) return;
    const bool between = id != SCENE_GAME;
    // Whole seconds are stored; what a second's timer adds beyond is kept here.
    scene->schedule(
        [between, carried = 0.0f](float dt) mutable {
            if (getMinutes() > 0 && !isTimeUp()) {
                // Needed before the addition: while the stored day is an old one, getSecondsToday
                // returns 0 and the count could not grow.
                rollDay();
                carried += dt;
                // With 0.6 carried and a dt of 1.5, 2 seconds are stored and about 0.1 stays for
                // the next tick.
                int whole = static_cast<int>(std::floor(carried));
                carried -= static_cast<float>(whole);
                if (whole > 0) store()->setIntSave(SAVE_PLAY_SECONDS, getSecondsToday() + whole);
            }
            // Between patients the resting screen comes as soon as the time is up.
            if (between && isTimeUp()) UIFactory::getInstance()->showFormByID(WND_REST);
        },
        1.0f, kCountKey);
}
