/*
 * Turns a reminder id into its note name, in decimal up to kLargestDecimalId and as a letter plus
 * three base-36 digits above that. It also holds the small checks for note names, due dates and
 * name-day lines.
 */
#include "notes/reminder_rules.h"

namespace qht {
namespace {

constexpr int kBase36 = 36;
constexpr int kBase36Digits = 3;
constexpr int kIdsPerLetter = kBase36 * kBase36 * kBase36;
constexpr int kLetters = 26;

// Maps 0–9 to '0'–'9' and 10–35 to 'A'–'Z', so 35 gives 'Z'; callers pass only a remainder modulo
// 36.
char Base36Digit(int value) { return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10); }

}  // namespace

std::optional<std::string> ReminderName(int id) {
  if (id < 1) return std::nullopt;
  std::string name(kNoteNamePrefix);
  if (id <= kLargestDecimalId) return name + std::to_string(id);
  // Counts from zero past the decimal range. For example, 10036 gives beyond 36, which becomes
  // letter 'A' and digits "010", because the loop fills the digits from the right.
  const int beyond = id - kLargestDecimalId - 1;
  if (beyond >= kLetters * kIdsPerLetter) return std::nullopt;
  name += static_cast<char>('A' + beyond / kIdsPerLetter);
  std::string digits(kBase36Digits, '0');
  for (int i = kBase36Digits - 1, rest = beyond % kIdsPerLetter; i >= 0; --i, rest /= kBase36)
    digits[static_cast<std::size_t>(i)] = Base36Digit(rest % kBase36);
  return name + digits;
}

bool IsNoteName(std::string_view name) { return name.substr(0, kNoteNamePrefix.size()) == kNoteNamePrefix; }

bool IsDue(TDateTime datum, TDateTime now) { return now >= datum; }

std::string NameDayText(int month, int day, std::string_view names) {
  return std::to_string(month) + "." + std::to_string(day) + ".  -  " + std::string(names);
}

}  // namespace qht
