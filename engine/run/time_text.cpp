/*
 * Formats a time of day under regional settings and reads the local one through localtime_r.
 * timeText turns the hour to a 12-hour clock when asked, pads minutes and seconds to two digits,
 * and puts the am or pm text before or after.
 */
#include "engine/run/time_text.hpp"

#include <ctime>

namespace tondril {
namespace {

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

TimeOfDay localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string timeText(const TimeSettings& settings, TimeOfDay time) {
    int hour = time.hour;
    if (settings.twelveHour) {
        // 0 and 12 become 12, 13 becomes 1; the marker below reads the untouched hour, so 12 gets
        // pmText.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    std::string text = settings.leadingZero ? twoDigits(hour) : std::to_string(hour);
    text +=
        settings.separator + twoDigits(time.minute) + settings.separator + twoDigits(time.second);
    if (!settings.twelveHour) {
        return text;
    }
    const std::string& marker = time.hour < 12 ? settings.amText : settings.pmText;
    return settings.markerFirst ? marker + ' ' + text : text + ' ' + marker;
}

} // namespace tondril
