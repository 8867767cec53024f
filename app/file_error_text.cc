#include "app/file_error_text.h"

#include <cerrno>
#include <cstring>

#include "tables/cp1250.h"
#include "tables/table_image.h"

namespace qht {
namespace {

// How the engine's messages begin, after the table's name.
constexpr std::string_view kNoSuchFile = "Error opening file ";
constexpr std::string_view kCannotOpen = "Error opening table: ";
constexpr std::string_view kCannotSave = "Cannot save file ";
// The file system's own failure to read a file, met outside the engine too.
constexpr std::string_view kCannotRead = "Cannot read file ";
// A failure of the file system names its step ("Cannot read file …"); any
// other reason to refuse a table lies in the file's content.
constexpr std::string_view kFileSystemStep = "Cannot ";

enum class Failure { kMissing, kDamaged, kUnreadable, kUnwritable, kOther };

struct Diagnosis {
  Failure failure;
  std::string_view cause;  // empty when the system gave none worth telling
};

struct Cause {
  int error_number;
  std::string_view text;
};

constexpr Cause kCauses[] = {
    {EACCES, "nincs hozzá jogosultság"},
    {EPERM, "nincs hozzá jogosultság"},
    {ENOSPC, "nincs elég hely a lemezen"},
    {EROFS, "az adathordozó csak olvasható"},
    {ENOENT, "a mappája nem található"},
};

// The system's reason ends the message ("…: Permission denied") in the
// language the engine got it in, so it is matched against the system's own text.
bool IsSystemReason(std::string_view reason, int error_number) { return reason == std::strerror(error_number); }

std::string_view ReasonOf(std::string_view message) {
  const auto colon = message.rfind(": ");
  return colon == std::string_view::npos ? std::string_view{} : message.substr(colon + 2);
}

std::string_view CauseOf(std::string_view reason) {
  for (const Cause& cause : kCauses)
    if (IsSystemReason(reason, cause.error_number)) return cause.text;
  return {};
}

Diagnosis Unreadable(std::string_view reason) {
  if (IsSystemReason(reason, ENOENT)) return {Failure::kMissing, {}};
  return {Failure::kUnreadable, CauseOf(reason)};
}

Diagnosis Diagnose(std::string_view message) {
  const std::string_view reason = ReasonOf(message);
  if (message.find(kNoSuchFile) != std::string_view::npos) return {Failure::kMissing, {}};
  if (const auto at = message.find(kCannotOpen); at != std::string_view::npos) {
    const std::string_view why = message.substr(at + kCannotOpen.size());
    if (!why.starts_with(kFileSystemStep) && why != kImageNotArrived) return {Failure::kDamaged, {}};
    return Unreadable(reason);
  }
  if (message.find(kCannotSave) != std::string_view::npos) return {Failure::kUnwritable, CauseOf(reason)};
  if (message.starts_with(kCannotRead)) return Unreadable(reason);
  return {Failure::kOther, {}};
}

std::string Sentence(std::string_view path, const Diagnosis& diagnosis) {
  std::string what;
  switch (diagnosis.failure) {
    case Failure::kMissing: what = "nem található"; break;
    case Failure::kDamaged: what = "sérült, nem olvasható be"; break;
    case Failure::kUnreadable: what = "nem olvasható"; break;
    case Failure::kUnwritable: what = "nem írható"; break;
    case Failure::kOther: what = "kezelése közben hiba történt"; break;
  }
  if (!diagnosis.cause.empty()) what.append(": ").append(diagnosis.cause);
  return std::string("A(z) ").append(path).append(" file ").append(what).append(".");
}

}  // namespace

FileErrorText DescribeFileError(std::string_view path, std::string_view engine_message) {
  return {Sentence(path, Diagnose(engine_message)),
          IsUtf8(engine_message) ? std::string(engine_message) : Cp1250ToUtf8(engine_message)};
}

}  // namespace qht
