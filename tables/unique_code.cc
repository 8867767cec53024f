/*
 * Builds an 8-character base-62 code: three digits of hours since a fixed day, two of the second
 * in the hour, and three mixing the centisecond with a counter kept by each generator.
 */
#include "tables/unique_code.h"

namespace qht {
namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBase = 62;
constexpr int kTwoDigits = kBase * kBase;
constexpr int kThreeDigits = kTwoDigits * kBase;

void AppendDigits(std::string& out, long long value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = kDigits[value % kBase];
    value /= kBase;
  }
  out += digits;
}

long long Modulo(long long value, long long divisor) { return (value % divisor + divisor) % divisor; }

}  // namespace

std::string UniqueCodeGenerator::Next(const ClockReading& now) {
  const ClockTime& t = now.time;
  // The first call seeds the counter from the minute of the day; later calls add one, wrapping at
  // 3844.
  counter_ = counter_ ? (*counter_ + 1) % kTwoDigits : t.hour * 60 + t.minute;
  const long long days = DayNumberOf(now.date) - DayNumberOf({2000, 11, 1});
  std::string code;
  AppendDigits(code, Modulo(days * 24 + t.hour, kThreeDigits), 3);
  AppendDigits(code, t.minute * 60 + t.second, 2);
  // At most 99*1922 + 3843 = 194121, below the 238328 that three digits hold.
  AppendDigits(code, (t.millisecond / 10) * kTwoDigits / 2 + *counter_, 3);
  return code;
}

UniqueCodeGenerator& ProcessCodeGenerator() {
  static UniqueCodeGenerator generator;
  return generator;
}

}  // namespace qht
