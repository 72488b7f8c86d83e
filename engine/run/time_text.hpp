#pragma once

#include <string>

namespace tondril {

// The regional settings that shape the time text. The defaults stand for any setting
// that cannot be read.
struct TimeSettings {
    std::string separator = ":"; // one character, in UTF-8
    std::string amText = "am";
    std::string pmText = "pm";
    bool leadingZero = false;
    bool twelveHour = true;
    bool markerFirst = false;
};

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
};

// The local time of day now.
[[nodiscard]] TimeOfDay localTimeOfDay();

// Hour, separator, two-digit minutes, separator, two-digit seconds, with the AM or PM
// text on a 12-hour clock.
[[nodiscard]] std::string timeText(const TimeSettings& settings, TimeOfDay time);

} // namespace tondril
