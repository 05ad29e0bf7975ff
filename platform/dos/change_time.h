// Times of change, by which the caches tell whether a directory changed since they looked.
#pragma once

#include <ctime>

namespace dos {

inline bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// File systems stamp times in coarse ticks (FAT's is two seconds), so a change made in the
// tick of a look may keep the time that look saw. True when `changed` lies within two
// seconds before `seen`, too close for a later change to be told apart by its time alone.
inline bool changedShortlyBefore(const timespec& changed, const timespec& seen) {
    constexpr time_t recentSeconds = 2;
    return changed.tv_sec > seen.tv_sec - recentSeconds ||
           (changed.tv_sec == seen.tv_sec - recentSeconds && changed.tv_nsec >= seen.tv_nsec);
}

// The coarse realtime clock that host time stamps come from.
inline timespec coarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

} // namespace dos
