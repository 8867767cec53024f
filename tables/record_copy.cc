#include "tables/record_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "tables/coding.h"

namespace qht {
namespace {

bool IsWholeNumber(TQhFieldType type) {
  return type == TQhFieldType::SmallInt || type == TQhFieldType::Integer || type == TQhFieldType::AutoInc;
}

bool IsTextOrBlob(TQhFieldType type) { return IsTextType(type) || IsBlobType(type); }

std::size_t TextSize(const TQhField& field) { return static_cast<std::size_t>(std::max<int>(field.Size, 0)); }

// A value this long or shorter is searched and moved in one go, whatever its
// length: the lengths of a record's values differ from record to record, and
// a step taken or not by each length would be guessed wrong half the time.
constexpr std::size_t kShort = 32;

}  // namespace

// A record whose bytes are read kShort at a time from anywhere in it: near
// its end, from a copy of its last bytes with room after them.
class ShortReads {
 public:
  explicit ShortReads(std::string_view record) {
    const std::size_t last = std::min(record.size(), kShort);
    tail_start_ = record.data() + record.size() - last;
    if (last == kShort) {
      std::memcpy(tail_, tail_start_, kShort);  // of a size known here: two moves, no call
    } else {
      std::memcpy(tail_, tail_start_, last);
    }
  }
  // Where the record's bytes from `p` on, and whatever follows them, can be read kShort at a time.
  const char* From(const char* p) const { return p < tail_start_ ? p : tail_ + (p - tail_start_); }

 private:
  const char* tail_start_;
  char tail_[2 * kShort] = {};
};

namespace {

// The value after `at` in `record`, of a field whose length byte is `len`:
// its first byte and count; moves `at` past it. False where the record ends first.
[[gnu::always_inline]] inline bool NextValue(std::string_view record, const ShortReads& reads, bool counted,
                                             std::size_t len, std::size_t& at, const char*& value, std::size_t& n) {
  const std::size_t count_bytes = counted && len != 0 ? 4 : 0;
  n = count_bytes != 0 ? DecodeFixed32(reads.From(record.data() + at)) : len;
  if (count_bytes + n > record.size() - at) return false;
  value = record.data() + at + count_bytes;
  at += count_bytes + n;
  return true;
}

std::size_t VisibleLength(const char* p, std::size_t n) { return VisibleText(std::string_view(p, n)).size(); }

// How many of the `n` (at most kShort) bytes at `p`, of which kShort may be
// read, come before the first zero byte.
[[gnu::always_inline]] inline std::size_t ShortVisibleLength(const char* p, std::size_t n) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const auto low = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero)));
  const auto high = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), zero)));
  const std::uint64_t zeros = (std::uint64_t{high} << 16 | low) | std::uint64_t{1} << n;
  return static_cast<std::size_t>(__builtin_ctzll(zeros));
#else
  return VisibleLength(p, n);
#endif
}

// Room past a target record's last value that WriteValue may write into.
constexpr std::size_t kWriteSlack = 4 + kShort;

// Writes a value of `n` bytes into a target field, `readable` being where
// the value's bytes can be read kShort at a time; its length byte 0 and
// nothing else where `n` is 0.
[[gnu::always_inline]] inline char* WriteValue(const char* value, const char* readable, std::size_t n, bool counted,
                                               char* length, char* out) {
  const std::size_t count_bytes = counted && n != 0 ? 4 : 0;
  *length = static_cast<char>(counted ? count_bytes : n);
  EncodeFixed32(out, static_cast<std::uint32_t>(n));
  out += count_bytes;
  if (n <= kShort) {
    std::memcpy(out, readable, kShort);
  } else {
    std::memcpy(out, value, n);
  }
  return out + n;
}

}  // namespace

RecordCopy::RecordCopy(const FieldList& source, const FieldList& target)
    : source_fields_(source),
      target_fields_(target),
      steps_(source.size()),
      between_(target.size()),
      stored_(source.size()) {
  for (std::size_t i = 0; i < source.size(); ++i) steps_[i].counted = IsReferenceType(source[i].FieldType);
  for (std::size_t i = 0; i < target.size(); ++i) between_[i].counted = IsReferenceType(target[i].FieldType);
}

bool RecordCopy::Carry(std::size_t from, std::size_t to) {
  const TQhField& source = source_fields_[from];
  const TQhField& target = target_fields_[to];
  const bool carries = (IsTextOrBlob(source.FieldType) && IsTextOrBlob(target.FieldType)) ||
                       (IsWholeNumber(source.FieldType) && IsWholeNumber(target.FieldType) &&
                        FieldWidth(source.FieldType, 0) == FieldWidth(target.FieldType, 0));
  if (!carries || from < last_carried_ || to < end_carried_ || between_[to].given) return false;
  Step& step = steps_[from];
  step.target = static_cast<std::uint32_t>(to);
  step.target_counted = IsReferenceType(target.FieldType);
  step.first_between = static_cast<std::uint32_t>(end_carried_);
  if (IsWholeNumber(source.FieldType)) {
    step.kind = Step::kNumber;
    step.width = static_cast<std::uint8_t>(FieldWidth(source.FieldType, 0));
  } else if (IsBlobType(source.FieldType) && IsBlobType(target.FieldType)) {
    step.kind = Step::kBytes;
  } else {
    // A text is read up to its first zero byte and its field's size, and a
    // text field keeps no more than its size.
    step.kind = Step::kText;
    step.longest = static_cast<std::uint32_t>(std::min({IsTextType(source.FieldType) ? TextSize(source) : SIZE_MAX,
                                                        IsTextType(target.FieldType) ? TextSize(target) : SIZE_MAX,
                                                        std::size_t{UINT32_MAX}}));
  }
  // A step whose field follows the last one carried, in the source and in
  // the table alike, joins that one's run where both keep their values as they are.
  const bool follows = last_carried_ == from && end_carried_ == to && from > 0;
  if (follows && KeepsForm(step) && KeepsForm(steps_[from - 1])) {
    ++steps_[run_start_].run;
  } else {
    run_start_ = from;
    step.run = 1;
  }
  last_carried_ = from + 1;
  end_carried_ = to + 1;
  return true;
}

bool RecordCopy::KeepsForm(const Step& step) {
  return (step.kind == Step::kText || step.kind == Step::kBytes) && step.counted == step.target_counted;
}

void RecordCopy::Give(std::size_t to) {
  Between& between = between_[to];
  if (between.given) return;
  between.given = true;
  between.longest = IsTextType(target_fields_[to].FieldType) ? TextSize(target_fields_[to]) : SIZE_MAX;
  given_.push_back(to);
}

bool RecordCopy::Split(std::string_view source_record) {
  const std::size_t count = steps_.size();
  if (source_record.size() < count) return false;
  const ShortReads reads(source_record);
  std::size_t at = count;
  for (std::size_t i = 0; i < count; ++i) {
    const char* value = nullptr;
    std::size_t n = 0;
    if (!NextValue(source_record, reads, steps_[i].counted, static_cast<std::uint8_t>(source_record[i]), at, value, n))
      return false;
    stored_[i] = {value, n};
  }
  return true;
}

// The values of a run are stored in the table as in the source, unless one
// is cut or made anew; the run is then copied as its bytes: its length bytes
// and its values each in one go. False, with nothing written, where one is
// not kept as it is: a text cut at a zero byte or to its size, a counted
// value whose length byte is not 0 or 4 or whose count is 0 (stored as no
// value), or a record that ends first.
[[gnu::always_inline]] inline bool RecordCopy::CopyRun(std::string_view record, const ShortReads& reads,
                                                      std::size_t first, std::size_t& at, char* lengths, char*& out,
                                                      char* taken) const {
  const std::size_t end_step = first + steps_[first].run;
  std::size_t end = at;
  for (std::size_t i = first; i < end_step; ++i) {
    const Step& step = steps_[i];
    const std::size_t len = static_cast<std::uint8_t>(record[i]);
    const char* value = nullptr;
    std::size_t n = 0;
    if (!NextValue(record, reads, step.counted, len, end, value, n)) return false;
    if (step.counted && len != 0 && (len != 4 || n == 0)) return false;
    if (step.kind == Step::kText &&
        (n > step.longest || (n <= kShort ? ShortVisibleLength(reads.From(value), n) : VisibleLength(value, n)) != n))
      return false;
  }
  const std::size_t target = steps_[first].target, count = end_step - first;
  for (std::size_t i = 0; i < count; ++i) {
    lengths[target + i] = record[first + i];
    taken[target + i] |= static_cast<char>(record[first + i] != 0);
  }
  std::memcpy(out, record.data() + at, end - at);
  out += end - at;
  at = end;
  return true;
}

[[gnu::always_inline]] inline char* RecordCopy::WriteBetween(std::size_t first, std::size_t end,
                                                            const std::string_view* given, char* lengths, char* out,
                                                            char* taken) const {
  for (std::size_t to = first; to < end; ++to) {
    const Between& between = between_[to];
    if (!between.given) {
      lengths[to] = 0;
      continue;
    }
    const std::string_view value = given[to].substr(0, between.longest);
    taken[to] |= static_cast<char>(!value.empty());
    // A given value is not read past its end.
    char short_value[kShort] = {};
    const bool short_one = value.size() <= kShort;
    if (short_one && !value.empty()) std::memcpy(short_value, value.data(), value.size());
    out = WriteValue(value.data(), short_one ? short_value : value.data(), value.size(), between.counted,
                     lengths + to, out);
  }
  return out;
}

bool RecordCopy::Append(std::string_view source_record, const std::vector<std::string_view>& given,
                        std::string* records, char* taken) const {
  const std::size_t count = steps_.size();
  if (source_record.size() < count) return false;
  // No value carried is longer than its source's bytes, none given longer
  // than given, and each takes at most four bytes of count.
  const std::size_t targets = between_.size();
  std::size_t most = source_record.size() + 5 * targets + kWriteSlack;
  for (std::size_t to : given_) most += given[to].size();
  const std::size_t start = records->size();
  records->resize(start + most);
  // Read through locals: the bytes written below are chars, which could alias the members.
  const ShortReads reads(source_record);
  const std::string_view* const given_value = given.data();
  char* const lengths = records->data() + start;
  char* out = lengths + targets;
  std::size_t at = count;
  const Step* const steps = steps_.data();
  for (std::size_t i = 0; i < count; ++i) {
    const Step step = steps[i];
    if (step.kind != Step::kSkip && step.first_between != step.target)
      out = WriteBetween(step.first_between, step.target, given_value, lengths, out, taken);
    if (step.run > 1 && CopyRun(source_record, reads, i, at, lengths, out, taken)) {
      i += step.run - 1;
      continue;
    }
    const char* value = nullptr;
    std::size_t n = 0;
    if (!NextValue(source_record, reads, step.counted, static_cast<std::uint8_t>(source_record[i]), at, value, n) ||
        (step.kind == Step::kNumber && n != 0 && n != step.width)) {
      records->resize(start);
      return false;
    }
    if (step.kind == Step::kSkip) continue;
    const char* const readable = reads.From(value);
    if (step.kind == Step::kText) {
      n = std::min<std::size_t>(n, step.longest);
      n = n <= kShort ? ShortVisibleLength(readable, n) : VisibleLength(value, n);
    } else if (step.kind == Step::kNumber) {
      // A zero kept at full width reads as 0, which is stored as no value.
      const std::uint64_t bits = DecodeFixed32(readable) & (step.width == 4 ? 0xFFFFFFFFu : 0xFFFFu);
      n = bits != 0 ? n : 0;
    }
    taken[step.target] |= static_cast<char>(n != 0);
    out = WriteValue(value, readable, n, step.target_counted, lengths + step.target, out);
  }
  out = WriteBetween(end_carried_, targets, given_value, lengths, out, taken);
  records->resize(static_cast<std::size_t>(out - records->data()));
  return true;
}

}  // namespace qht
