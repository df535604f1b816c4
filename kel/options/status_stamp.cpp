// The date and time stamp: "mm-dd-yy h:mmam", two digits of the year, also after 1999.
#include <ctime>

#include "kel/options/status.h"

std::string STAMP_TEXT(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm{};
  if (!::localtime_r(&t, &tm)) return {};
  unsigned hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  return format("%02u-%02u-%02u %u:%02u%cm", static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday),
                static_cast<unsigned>(tm.tm_year % 100), hour, static_cast<unsigned>(tm.tm_min), tm.tm_hour < 12 ? 'a' : 'p');
}

std::string GET_STAMP() { return STAMP_TEXT(static_cast<int64_t>(std::time(nullptr))); }
