/*
 * Chooses names for copies of a damaged table file and makes the copy. Numbers run from 1 to
 * kMostCopies. FreeOriginalCopyName only predicts the first untaken name, while KeepOriginal
 * creates the copy and moves past any name that is found taken or is taken meanwhile.
 */
#include "tables/damaged_file.h"

namespace qht {
namespace {

constexpr int kMostCopies = 1000;

std::string OriginalCopyName(const std::string& file, int number) {
  std::string name = file + ".serult";
  // Number 1 gets no number suffix: for "t.qh", 1 gives "t.qh.serult" and 3 gives "t.qh.serult.3".
  if (number > 1) name.append(".").append(std::to_string(number));
  return name;
}

}  // namespace

std::string FreeOriginalCopyName(FileSystem& fs, const std::string& file) {
  int number = 1;
  while (number < kMostCopies && fs.FileExists(OriginalCopyName(file, number))) ++number;
  return OriginalCopyName(file, number);
}

FsStatus KeepOriginal(FileSystem& fs, TQhDamage& damage) {
  for (int number = 1; number <= kMostCopies; ++number) {
    const std::string copy = OriginalCopyName(damage.file, number);
    // Taken names are passed over; the exclusive creation catches one taken meanwhile.
    if (fs.FileExists(copy)) continue;
    const FsStatus status = CopyToNewFile(fs, damage.file, copy);
    if (status.ok()) {
      damage.original_copy = copy;
      damage.original_kept = true;
      return status;
    }
    if (!status.exists) return status;
  }
  return FsStatus::Failure("Cannot create file", OriginalCopyName(damage.file, 1), "every name for a copy is taken");
}

}  // namespace qht
