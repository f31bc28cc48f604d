// Event timing and time stamps.
//
// startTiming(id) before a piece of work and stopTime(id) after it log the processor time
// it took. The clock is the process's processor-time clock, not the wall clock: work that
// sleeps or waits on the network hardly advances it.
#pragma once

#include <ctime>
#include <string>

#define EVENT_ID_AMOUNT 10

class TimeUtility {
public:
    // The one instance, made on first use and never destroyed.
    static TimeUtility* sharedUtility();
    virtual ~TimeUtility() = default;

    // Remembers the clock reading for event `id` (0 to 9); other ids print a line and do nothing.
    void startTiming(int id);
    // Logs and returns the milliseconds since the last start of `id` (truncated); -1 for a bad id.
    // Stopping keeps the start, so a second stop measures from the same start.
    int stopTime(int id);

    // Local time now as "2014-03-07-09-05-03".
    std::string time_stamp_string();
    // Local time now as "201437953": the same fields without separators or leading zeros.
    std::string time_stamp_string2();
    // The two formats for a given broken-down local time.
    static std::string formatTimeStamp(const std::tm& t);
    static std::string formatTimeStamp2(const std::tm& t);

    // Prints the current time twice to standard output in two formats.
    void test1();

private:
    TimeUtility();
    std::clock_t eventStart[EVENT_ID_AMOUNT];
};
