/*
 * Measures processor time per event slot and turns local time into text. startTiming() stores a
 * clock reading in the slot and stopTime() subtracts it from a new one, so the pair must use the
 * same id. The stamp methods read the time through localNow() and hand it to static formatters,
 * which also accept a time from the caller.
 */
#include "util/TimeUtility.h"

#include <sys/time.h>

#include <cstdio>

#include "base/Log.h"

namespace {

const char* const kBadIdLine = "event id is too large, enlarge EVENT_ID_AMOUNT in TimeUtility.h";

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r fills the caller's struct, so no buffer is shared with other users of the C time
    // functions.
    localtime_r(&now, &t);
    return t;
}

}  // namespace

TimeUtility* TimeUtility::sharedUtility() {
    static TimeUtility* instance = new TimeUtility();
    return instance;
}

// Slots start at zero, so a stop without a start measures from clock value 0.
TimeUtility::TimeUtility() : eventStart{} {}

void TimeUtility::startTiming(int id) {
    if (id < 0 || id >= EVENT_ID_AMOUNT) {
        std::printf("%s\n", kBadIdLine);
        return;
    }
    eventStart[id] = std::clock();
}

int TimeUtility::stopTime(int id) {
    if (id < 0 || id >= EVENT_ID_AMOUNT) {
        std::printf("%s\n", kBadIdLine);
        return -1;
    }
    // Converting to double before dividing keeps the fraction: with 1,000,000 ticks a second,
    // 12,500 ticks are 12.5 ms, logged as 12.50 and returned as 12.
    const double elapsed = static_cast<double>(std::clock() - eventStart[id]) * 1000.0 / CLOCKS_PER_SEC;
    const float ms = static_cast<float>(elapsed);
    qe::log("###EVENT%d : %.2fms", id, static_cast<double>(ms));
    return static_cast<int>(ms);
}

std::string TimeUtility::formatTimeStamp(const std::tm& t) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(text, sizeof text, "%d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string TimeUtility::formatTimeStamp2(const std::tm& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d%d%d%d%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

std::string TimeUtility::time_stamp_string() {
    return formatTimeStamp(localNow());
}

std::string TimeUtility::time_stamp_string2() {
    return formatTimeStamp2(localNow());
}

void TimeUtility::test1() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm t{};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &t);
    // Wraps like the 32-bit millisecond counter it reports.
    const auto ms = static_cast<int>(static_cast<unsigned>(now.tv_sec * 1000 + now.tv_usec / 1000));
    char text[128];
    std::snprintf(text, sizeof text, "%d-%d-%d-%d:%d:%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, ms);
    std::printf("current time :%s \n", text);

    // This is a second clock reading, so the line below can show a later second than the one
    // above.
    const std::tm whole = localNow();
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", whole.tm_year + 1900, whole.tm_mon + 1,
                  whole.tm_mday, whole.tm_hour, whole.tm_min, whole.tm_sec);
    std::printf("time string:%s\n", text);
}
