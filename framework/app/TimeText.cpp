/*
 * Formats the machine's local time as one line of English text.
 */
#include "framework/app/TimeText.h"

#include "framework/app/StringUtils.h"
#include "platform/time/LocalTime.h"

namespace Vela
{

std::string LocalTimeText()
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    // Sunday is day 0 and January month 1, so (1 + 11) % 12 gives index 0; the remainders keep
    // both indexes inside their tables.
    return StrFormat("%s %s %02d %02d:%02d:%02d %d", kDays[now.wDayOfWeek % 7],
                     kMonths[(now.wMonth + 11) % 12], now.wDay, now.wHour, now.wMinute, now.wSecond,
                     now.wYear);
}

} // namespace Vela
