#pragma once
// The rules of reminder rows that need no window: how a reminder and its
// note are named, when a reminder is due, and how a name-day line reads.
#include <optional>
#include <string>
#include <string_view>

#include "tables/date_time.h"

namespace qht {

inline constexpr std::string_view kNoteNamePrefix = "CETLI_";
// The reminder table's NEV holds ten characters: the prefix and four more.
inline constexpr std::size_t kNoteNameLength = 10;
inline constexpr int kLargestDecimalId = 9999;

// "CETLI_" and the id in decimal up to 9999. Above, the four characters are a
// letter and three base-36 digits ("CETLI_A000" is 10000), so that every id
// up to 1 223 055 keeps a name of its own within the field. Nothing for an
// id with no such name.
std::optional<std::string> ReminderName(int id);

// Whether a window's name makes it a note window.
bool IsNoteName(std::string_view name);

// A reminder is due from 00:00 of its date on.
bool IsDue(TDateTime datum, TDateTime now);

// "3.15.  -  " and the names of that day (Windows-1250).
std::string NameDayText(int month, int day, std::string_view names);

}  // namespace qht
