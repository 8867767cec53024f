#pragma once
// The table files that come with the program, made at build time: the default
// database with its side files and sample contact, the name-day table and the
// label window's work tables.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

struct NameDay {
  int month = 0;
  int day = 0;
  std::string names;  // Windows-1250
};

// The rows of the name-day source table: UTF-8 text with the header
// "honap<TAB>nap<TAB>nevnap" and one line per day of a leap year. Throws
// std::runtime_error naming the line when a line is malformed, names a day
// twice or one that does not exist, or holds a name that Windows-1250 or the
// table's field cannot hold; and when a day is missing.
std::vector<NameDay> ParseNameDays(std::string_view tsv);

// Writes "Qht_zox.qh" and its three side files, "nn.qh", "NyTemp.qh" and
// "Temp.qh" into `program_folder` (which ends with its separator). Throws the
// engine's error when a file cannot be written.
void WriteDeliveredData(const std::string& program_folder, const std::vector<NameDay>& name_days);

}  // namespace qht
