// The play-time reminder the parents' page sets: a daily allowance of 15,
// 30 or 45 minutes (off by default). Play time counts on the home, selection
// and treatment screens; once the day's allowance is used, the next time the
// child is between patients (home or selection) the resting screen covers the
// game until the next day or until a grown-up passes the gate.
#pragma once

#include <cstdint>
#include <functional>

#include "Classes/ESceneID.h"

namespace engine {
class Scene;
}

class PlayTime {
public:
    /// The allowances a grown-up may pick; 0 is off.
    static constexpr int kChoices[] = {0, 15, 30, 45};

    static int getMinutes();
    /// Stores the allowance (0, 15, 30 or 45; others are refused, logged).
    static void setMinutes(int minutes);
    /// Seconds played today (0 on a new day).
    static int getSecondsToday();
    /// True when the reminder is on and today's allowance is used.
    static bool isTimeUp();
    /// A grown-up passed the gate: today starts counting afresh.
    static void grantMore();

    /// Called for every new scene: counts its play time, and on the home or
    /// selection screen shows the resting screen when the time is up.
    static void onScene(engine::Scene* scene, ESceneID id);

    /// Seconds since the epoch in local time; the system clock unless a test set another.
    static int64_t now();
    static void setClock(std::function<int64_t()> clock);
};
