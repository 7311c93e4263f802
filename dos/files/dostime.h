// DOS packed date and time words (local time, 2-second resolution).
#pragma once
#include <ctime>
#include "dos/types.h"

namespace dos {

// time: hours<<11 | minutes<<5 | seconds/2; date: (year-1980)<<9 | month<<5 | day.
// Times before 1980 give 1 January 1980, 00:00.
void HostTimeToDos(std::time_t t, u16& time, u16& date);
std::time_t DosToHostTime(u16 time, u16 date);

}  // namespace dos
