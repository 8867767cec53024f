#include "tables/table_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "tables/coding.h"
#include "tables/field_names.h"

namespace qht {
namespace {

constexpr char kDescriptorEnd = 0x12;
constexpr char kSectionEnd = 0x14;
constexpr char kNotesMark = '*';
constexpr std::size_t kHeaderSize = 17;
constexpr std::size_t kLongestNotesBlock = 3 + 32767;
// How far ahead of the record being read the image should have arrived.
constexpr std::size_t kRecordLookahead = 64 * 1024;
constexpr const char* kCorruption = "Buffer structure corruption!";
constexpr const char* kBadSection = "Error in buffer structure (field description section)";

std::string_view UpToZero(std::string_view text) {
  const auto zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::optional<TQhFieldType> TypeOfLetter(char letter) {
  switch (letter) {
    case 'l': return TQhFieldType::SmallInt;
    case 'i': return TQhFieldType::Integer;
    case 'b': return TQhFieldType::Boolean;
    case 'f': return TQhFieldType::Double;
    case 'c': return TQhFieldType::Currency;
    case 'd': return TQhFieldType::Date;
    case 'v': return TQhFieldType::Time;
    case 't': return TQhFieldType::DateTime;
    case 'a': return TQhFieldType::AutoInc;
    case 's': return TQhFieldType::String;
    case 'o': return TQhFieldType::BLOB;
    case 'm': return TQhFieldType::Memo;
    case 'r': return TQhFieldType::FmtMemo;
    case 'g': return TQhFieldType::Graphic;
    default: return std::nullopt;
  }
}

char LetterOf(TQhFieldType type, int size) {
  constexpr char kLetters[] = "\0libfcdvta\0somrg";
  if (type == TQhFieldType::SmallStr) return static_cast<char>(size < 10 ? '0' + size : 55 + size);
  return kLetters[static_cast<int>(type)];
}

struct DescriptorResult {
  std::optional<TQhField> field;
  const char* error = nullptr;
};

DescriptorResult ParseDescriptor(std::string_view text) {
  const auto space = text.find(' ');
  if (text.empty() || space == std::string_view::npos || space + 1 >= text.size()) return {std::nullopt, kBadSection};
  TQhField field;
  const std::string_view name_part = text.substr(0, space);
  const auto dot = name_part.find('.');
  if (dot == std::string_view::npos) {
    field.Name = name_part;
  } else {
    field.Prefix = name_part.substr(0, dot);
    field.Name = name_part.substr(dot + 1);
  }
  const std::string_view type_part = text.substr(space + 1);
  const auto letter = static_cast<unsigned char>(type_part[0]);
  if (const auto type = TypeOfLetter(static_cast<char>(letter))) {
    field.FieldType = *type;
    if (*type == TQhFieldType::String) {
      const std::string_view digits = type_part.substr(1);
      int size = 100;
      if (!digits.empty()) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (ec != std::errc() || end != digits.data() + digits.size() || size < 0 || size > INT16_MAX)
          return {std::nullopt, kCorruption};
      }
      field.Size = static_cast<std::int16_t>(size);
    }
  } else {
    if (letter < '0') return {std::nullopt, kBadSection};
    field.FieldType = TQhFieldType::SmallStr;
    field.Size = static_cast<std::int16_t>(letter < 'A' ? letter - 48 : letter - 55);
  }
  field.BufferSize = FieldWidth(field.FieldType, field.Size);
  return {std::move(field), nullptr};
}

const char* ParseSection(std::string_view section, std::uint32_t count, FieldList& fields) {
  // A record of no fields takes no bytes, so the declared count alone would
  // decide how many empty records a few bytes of file make.
  if (count == 0) return kBadSection;
  std::size_t pos = 0;
  std::uint32_t offset = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto end = section.find(kDescriptorEnd, pos);
    if (end == std::string_view::npos) return kBadSection;
    DescriptorResult parsed = ParseDescriptor(section.substr(pos, end - pos));
    if (!parsed.field) return parsed.error;
    parsed.field->Offset = offset;
    offset += parsed.field->BufferSize;
    fields.push_back(std::move(*parsed.field));
    pos = end + 1;
  }
  return nullptr;
}

// The text bytes of the notes block at `pos`, when the whole block lies in the image.
std::optional<std::string_view> NotesBlockAt(std::string_view bytes, std::size_t pos) {
  if (bytes.size() - pos < 3) return std::nullopt;
  const auto length = static_cast<std::int16_t>(DecodeFixed16(bytes.data() + pos + 1));
  if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - pos - 3) return std::nullopt;
  return bytes.substr(pos + 3, static_cast<std::size_t>(length));
}

std::string FormatCountMismatch(std::size_t read, std::int32_t declared) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "Number of records read (%zu) does not match declared record count (%d)", read,
                declared);
  return buf;
}

constexpr std::string_view kUnexpectedEnd = "Unexpected end of buffer";

// How the reader checks each field's stored value, worked out once per table
// so that the loop over every value of every record stays small.
struct FieldPlan {
  enum Kind : std::uint8_t { kFixed, kFloat, kSmallStr, kNone, kString, kBlob };  // counted values last
  Kind kind = kNone;
  std::uint8_t width = 0;  // the largest length byte of an inline value

  bool Counted() const { return kind >= kString; }
  // A counted value has length byte 0 or 4, an inline one at most its width.
  bool LengthFits(std::uint8_t len) const { return Counted() ? (len & ~4u) == 0 : len <= width; }
};
using RecordPlan = std::vector<FieldPlan>;
RecordPlan PlanOf(const FieldList& fields);

bool IsFloatType(TQhFieldType type) {
  return type == TQhFieldType::Double || type == TQhFieldType::Currency || type == TQhFieldType::DateTime;
}

bool AllZero(std::string_view bytes) {
  for (char c : bytes)
    if (c != 0) return false;
  return true;
}

// Canonical value bytes of a stored value as the reader takes it.
std::string Normalise(const TQhField& field, std::string_view stored) {
  switch (field.FieldType) {
    case TQhFieldType::SmallStr:
      return std::string(UpToZero(stored.substr(0, static_cast<std::size_t>(field.Size))));
    case TQhFieldType::String: return std::string(UpToZero(stored));
    case TQhFieldType::BLOB:
    case TQhFieldType::Memo:
    case TQhFieldType::FmtMemo:
    case TQhFieldType::Graphic: return std::string(stored);
    default: break;
  }
  std::string value(stored);
  value.resize(field.BufferSize, '\0');
  if (IsFloatType(field.FieldType)) return FloatOf(field.FieldType, value) == 0.0 ? std::string() : value;
  return AllZero(value) ? std::string() : value;
}

// "<kind> '<name>' has wrong length <length> in record <record>", the name whole even where it holds a zero byte.
std::string WrongLength(std::string_view kind, const std::string& name, long long length, long long record) {
  std::string message(kind);
  message.append(" '").append(name).append("' has wrong length ");
  return message.append(std::to_string(length)).append(" in record ").append(std::to_string(record));
}

RecordPlan PlanOf(const FieldList& fields) {
  RecordPlan plan;
  for (const TQhField& field : fields) {
    FieldPlan p;
    p.width = static_cast<std::uint8_t>(std::min<int>(field.BufferSize, 255));
    switch (field.FieldType) {
      case TQhFieldType::SmallStr: p.kind = FieldPlan::kSmallStr; break;
      case TQhFieldType::String: p.kind = FieldPlan::kString; break;
      case TQhFieldType::BLOB:
      case TQhFieldType::Memo:
      case TQhFieldType::FmtMemo:
      case TQhFieldType::Graphic: p.kind = FieldPlan::kBlob; break;
      case TQhFieldType::Unknown: p.kind = FieldPlan::kNone; break;
      default: p.kind = IsFloatType(field.FieldType) ? FieldPlan::kFloat : FieldPlan::kFixed;
    }
    plan.push_back(p);
  }
  return plan;
}

// The message of the first length byte of a record that its field cannot have.
std::optional<std::string> CheckLengthBytes(const FieldList& fields, const RecordPlan& plan, const char* lengths,
                                            int record_number) {
  // The length bytes of a record are few and sit together: one pass without
  // branches clears a sound record, and only a damaged one is looked at again.
  bool fits = true;
  for (std::size_t i = 0; i < plan.size(); ++i) fits &= plan[i].LengthFits(static_cast<std::uint8_t>(lengths[i]));
  if (fits) return std::nullopt;
  for (std::size_t i = 0;; ++i) {
    const auto len = static_cast<std::uint8_t>(lengths[i]);
    if (!plan[i].LengthFits(len)) return WrongLength("Field", fields[i].Name, len, record_number);
  }
}

// Reads one record of the file at `pos`: first every length byte is checked,
// then the values are read. On success `pos` moves past it and `record` holds
// its canonical form: a view into `data` when the stored bytes are already
// canonical, else a normalised copy in `owned`. On failure returns the
// reader's message for the record numbered `record_number`.
// In line: the reader calls it for every record.
[[gnu::always_inline]] inline std::optional<std::string> ParseRecord(const FieldList& fields, const RecordPlan& plan,
                                                                     std::string_view data, std::size_t& pos,
                                                                     int record_number, std::string_view& record,
                                                                     std::string& owned) {
  const std::size_t start = pos;
  const std::size_t n = plan.size();
  const char* const bytes = data.data();
  const std::size_t size = data.size();
  if (auto wrong = CheckLengthBytes(fields, plan, bytes + start, record_number)) return wrong;
  bool canonical = true;
  std::size_t cursor = start + n;
  for (std::size_t i = 0; i < n; ++i) {
    const auto len = static_cast<std::uint8_t>(bytes[start + i]);
    const FieldPlan p = plan[i];
    if (p.Counted()) {
      if (len == 0) continue;
      if (size - cursor < 4) return std::string(kUnexpectedEnd);
      const auto count = static_cast<std::int32_t>(DecodeFixed32(bytes + cursor));
      const bool is_string = p.kind == FieldPlan::kString;
      if (count < 0 || count > (is_string ? kMaxStringLength : kMaxBlobLength))
        return WrongLength(is_string ? "String field" : "BLOB field", fields[i].Name, count, record_number);
      cursor += 4;
      if (size - cursor < static_cast<std::size_t>(count)) return std::string(kUnexpectedEnd);
      canonical &= count > 0;
      cursor += static_cast<std::size_t>(count);
      continue;
    }
    // Inline values: whether a field is empty varies from record to record, so
    // the checks below are made without branching on it.
    if (size - cursor < len) return std::string(kUnexpectedEnd);
    if (p.kind == FieldPlan::kSmallStr) {
      canonical &= len < p.width;
    } else if (size - cursor >= 8) {
      const std::uint64_t word = DecodeFixed64(bytes + cursor);
      const std::uint64_t kept = len >= 8 ? word : word & ((std::uint64_t{1} << (8 * len)) - 1);
      const std::uint64_t magnitude = p.kind == FieldPlan::kFloat ? kept & 0x7FFFFFFFFFFFFFFFULL : kept;
      canonical &= (len == 0) | ((len == p.width) & (magnitude != 0));
    } else if (len != 0) {
      const char* value = bytes + cursor;
      canonical &= len == p.width && (p.kind == FieldPlan::kFloat ? BitsToDouble(DecodeFixed64(value)) != 0.0
                                                                  : !AllZero(std::string_view(value, len)));
    }
    cursor += len;
  }
  pos = cursor;
  record = data.substr(start, cursor - start);
  if (!canonical) {
    std::vector<std::string> values = DecodeRecord(fields, record);
    for (std::size_t i = 0; i < n; ++i) values[i] = Normalise(fields[i], values[i]);
    owned = EncodeRecord(fields, values);
    record = owned;
  }
  return std::nullopt;
}

// The value as it is, its origin hidden from the compiler, which would
// otherwise rearrange a sum made beside a chain of reads into the chain.
template <typename T>
[[gnu::always_inline]] inline T Opaque(T value) {
  asm("" : "+r"(value));
  return value;
}

// A sound record read quickly. Its length bytes are checked sixteen at a time;
// then one walk over the record adds up where its values end, a step for each
// counted or fixed-size value and the short texts before it: those in one go
// from their length bytes, a counted value from its count, a fixed-size value
// checked to be kept as stored. Anything else (a damaged record, one that
// needs normalising, one near the end of what has arrived) is left to
// ParseRecord, which gives the messages. Tables whose length bytes need more
// than seven bits are all left to it.
class SoundRecordReader {
 public:
  explicit SoundRecordReader(const FieldList& fields)
      : lengths_(fields.size()), chunks_((fields.size() + kChunk - 1) / kChunk) {
    usable_ = chunks_.size() <= kMostChunks;
    for (std::size_t c = 0; c < chunks_.size() && usable_; ++c) {
      // Beyond the record's length bytes any byte passes.
      LengthChunk& chunk = chunks_[c];
      for (std::size_t b = 0; b < kChunk; ++b) {
        chunk.most[b] = 0xFF;
        chunk.counted_bits[b] = 0;
      }
      for (std::size_t b = 0; b < kChunk && c * kChunk + b < lengths_; ++b) {
        const TQhField& field = fields[c * kChunk + b];
        const int longest = LongestLengthByte(field);
        usable_ &= longest < 0x80;
        chunk.most[b] = static_cast<unsigned char>(longest);
        if (IsReferenceType(field.FieldType)) chunk.counted_bits[b] = static_cast<unsigned char>(~4u);
      }
    }
    if (usable_) MakeSteps(fields);
  }

  // Reads the sound, canonical records from `pos` on, as long as they begin
  // before `until` and fewer than `most` are read; adds a view of each to
  // `records` and moves `pos` past it. Returns how many it read. Kept apart
  // from the rest of the load, whose values would crowd the loop's registers;
  // what it reads of the reader is taken into locals, which the entries it
  // writes could otherwise change for all the compiler knows.
  [[gnu::noinline]] std::size_t ReadMany(std::string_view data, std::size_t& pos, std::size_t until,
                                         std::size_t most, LoadedRecords& records) const {
    // Every chunk of length bytes, and the eight bytes a step reads from any length byte, lie within the data.
    const std::size_t reach = std::max(lengths_ + 8, chunks_.size() * kChunk);
    if (!usable_ || data.size() < reach) return 0;
    const Walk walk{data.data(), data.size(), lengths_, chunks_.data(), chunks_.size(), steps_.data(),
                    steps_.data() + steps_.size()};
    const std::size_t starts_end = std::min(until, data.size() - reach + 1);
    std::size_t start = pos;
    std::size_t read = 0;
    for (; read < most && start < starts_end; ++read) {
      const std::size_t end = walk.End(start);
      if (end == 0) break;
      records.push_back({data.data() + start, end - start});
      start = end;
    }
    pos = start;
    return read;
  }

 private:
  // Length bytes are checked sixteen at a time, in the processor's vector registers.
  static constexpr std::size_t kChunk = 16;
  static constexpr std::size_t kMostChunks = 4;
  using Bytes16 = unsigned char __attribute__((vector_size(kChunk)));
  struct LengthChunk {
    Bytes16 most;          // the largest length byte a field keeps as stored
    Bytes16 counted_bits;  // the bits a counted value's length byte must not have
  };
  // One step of the walk: the short texts before a field, then the field.
  struct Step {
    enum Kind : std::uint8_t { kTexts = 1, kCounted = 2, kFixed = 4 };  // short texts first, then one value or none
    std::uint64_t texts_mask = 0;  // 0xFF over the length bytes of the short texts, read from `texts` on
    std::uint64_t value_bits = 0;  // of a fixed-size value: those of which one is set unless it is zero
    std::uint16_t texts = 0;
    std::uint16_t field = 0;
    Kind kind = Kind{};
    std::uint8_t width = 0;     // of a fixed-size value
    std::uint32_t longest = 0;  // of a counted value
  };

  // What the walk reads, in locals of the loop: the entries it writes could
  // change the reader's members for all the compiler knows, which made it
  // read them again for every record.
  struct Walk {
    const char* bytes;
    std::size_t size;
    std::size_t lengths;  // one length byte a field
    const LengthChunk* chunks;
    std::size_t chunk_count;
    const Step* first_step;
    const Step* steps_end;

    // The end of the sound, canonical record at `start`, or 0.
    [[gnu::always_inline]] std::size_t End(std::size_t start) const {
      const char* const length_bytes = bytes + start;
      Bytes16 wrong{};
      for (std::size_t c = 0; c < kMostChunks; ++c) {
        if (c == chunk_count) break;
        Bytes16 lengths_chunk;
        std::memcpy(&lengths_chunk, length_bytes + c * kChunk, kChunk);
        wrong |= (lengths_chunk > chunks[c].most) | (lengths_chunk & chunks[c].counted_bits);
      }
      std::uint64_t halves[2];
      std::memcpy(halves, &wrong, kChunk);
      if ((halves[0] | halves[1]) != 0) return 0;
      // Where each value begins hangs on the counts before it, so that the
      // walk waits on each count read: every other sum and check is made
      // beside that wait, the short texts before a count included, and a
      // sound record takes none of the branches out.
      std::size_t at = start + lengths;
      for (const Step* step = first_step; step != steps_end; ++step) {
        const Step::Kind kind = step->kind;
        // The short texts' length bytes are at most seven bits each and add up to at most a byte.
        std::size_t texts = 0;
        if (kind & Step::kTexts)
          texts = ((DecodeFixed64(length_bytes + step->texts) & step->texts_mask) * 0x0101010101010101ULL) >> 56;
        const std::size_t len = static_cast<std::uint8_t>(length_bytes[step->field]);
        if (kind & Step::kCounted) {
          // Length byte 0, or 4 and a count of 1 to the longest. A mask, not
          // a branch, on whether a count is given: which values of a record
          // are empty is no pattern the processor can learn.
          const std::size_t value = at + texts;
          if (value > size - 4) return 0;
          const std::uint32_t given = 0u - static_cast<std::uint32_t>(len >> 2);  // all ones where a count is given
          const std::uint32_t count = DecodeFixed32(Opaque(bytes + texts) + at) & given;
          if (count + given >= step->longest) return 0;  // the count less one
          at = (value + len) + count;
        } else if ((kind & Step::kFixed) && len != 0) {
          at += texts;
          if (at > size - 8 || len != step->width || (DecodeFixed64(bytes + at) & step->value_bits) == 0) return 0;
          at += len;
        } else {
          at += texts;
        }
      }
      return at <= size ? at : 0;
    }
  };

  // The largest length byte of the field's value as the store keeps it: a
  // short text within its size, a fixed value at its width.
  static int LongestLengthByte(const TQhField& field) {
    if (IsReferenceType(field.FieldType)) return 4;
    if (field.FieldType == TQhFieldType::SmallStr) return std::clamp<int>(field.Size, 0, 0xFF);
    return field.BufferSize;
  }

  // A step takes at most eight short texts, whose length bytes cannot add up
  // to more than a byte holds; more make a step of their own.
  void MakeSteps(const FieldList& fields) {
    Step step;
    int texts_longest = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const TQhField& field = fields[i];
      const bool text = field.FieldType == TQhFieldType::SmallStr || field.FieldType == TQhFieldType::Unknown;
      if (text) {
        const int longest = LongestLengthByte(field);
        const std::size_t taken = i - step.texts;
        if (taken == 8 || texts_longest + longest > 0xFF) {
          step.field = static_cast<std::uint16_t>(i);
          steps_.push_back(step);
          step = Step{};
          step.texts = static_cast<std::uint16_t>(i);
          texts_longest = 0;
        }
        texts_longest += longest;
        step.texts_mask = ~std::uint64_t{0} >> (64 - 8 * (i + 1 - step.texts));
        step.kind = Step::kTexts;
        continue;
      }
      step.field = static_cast<std::uint16_t>(i);
      if (IsReferenceType(field.FieldType)) {
        step.kind = static_cast<Step::Kind>(step.kind | Step::kCounted);
        step.longest = static_cast<std::uint32_t>(field.FieldType == TQhFieldType::String ? kMaxStringLength
                                                                                           : kMaxBlobLength);
      } else {
        usable_ &= field.BufferSize >= 1 && field.BufferSize <= 8;
        step.kind = static_cast<Step::Kind>(step.kind | Step::kFixed);
        step.width = static_cast<std::uint8_t>(field.BufferSize);
        // A float is zero with either sign.
        step.value_bits = ~std::uint64_t{0} >> (64 - 8 * std::clamp<int>(field.BufferSize, 1, 8));
        if (IsFloatType(field.FieldType)) step.value_bits &= 0x7FFFFFFFFFFFFFFFULL;
      }
      steps_.push_back(step);
      step = Step{};
      step.texts = static_cast<std::uint16_t>(i + 1);
      texts_longest = 0;
    }
    if (step.texts_mask != 0) {
      step.field = step.texts;
      steps_.push_back(step);
    }
  }

  std::size_t lengths_;  // one length byte a field
  std::vector<LengthChunk> chunks_;
  std::vector<Step> steps_;
  bool usable_ = true;
};

// The image as far as it has arrived from the file.
class Arrival {
 public:
  Arrival(std::string_view bytes, const ArrivalFn& arrive)
      : bytes_(bytes), arrive_(arrive), ready_(arrive ? 0 : bytes.size()) {}

  // Whether the first `end` bytes (at most the whole image) are there; false
  // when they never will be.
  bool Need(std::size_t end) {
    end = std::min(end, bytes_.size());
    if (ready_ < end) ready_ = std::min(arrive_(end), bytes_.size());
    return ready_ >= end;
  }
  std::size_t ready() const { return ready_; }
  std::string_view Ready() const { return bytes_.substr(0, ready_); }

 private:
  std::string_view bytes_;
  const ArrivalFn& arrive_;
  std::size_t ready_;
};

LoadOutcome NotArrived() { return {std::nullopt, std::string(kImageNotArrived)}; }

}  // namespace

void ProgressReporter::Update(long long done, long long total) {
  if (!report_ || total <= 0) return;
  const int percent = static_cast<int>(std::lround(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
  if (percent == last_) return;
  last_ = percent;
  report_(percent);
}

LoadOutcome LoadImage(std::string_view bytes, bool partial_open, const ProgressFn& progress, const ArrivalFn& arrive) {
  Arrival arrival(bytes, arrive);
  if (!arrival.Need(kHeaderSize)) return NotArrived();
  if (bytes.size() < 5) return {std::nullopt, kCorruption};
  if (bytes[4] == 'E') {
    if (!arrival.Need(bytes.size())) return NotArrived();
    return {std::nullopt, std::string(UpToZero(bytes.substr(5)))};
  }
  if (bytes.size() < kHeaderSize) return {std::nullopt, kCorruption};
  const auto declared = static_cast<std::int32_t>(DecodeFixed32(bytes.data() + 5));
  const std::uint32_t field_count = DecodeFixed32(bytes.data() + 9);
  const std::uint32_t section_length = DecodeFixed32(bytes.data() + 13);
  if (section_length > bytes.size() - kHeaderSize) return {std::nullopt, kCorruption};
  if (!arrival.Need(kHeaderSize + section_length + kLongestNotesBlock)) return NotArrived();

  LoadedImage image;
  image.field_section = bytes.substr(kHeaderSize, section_length);
  if (const char* error = ParseSection(image.field_section, field_count, image.fields)) return {std::nullopt, error};

  std::size_t pos = kHeaderSize + section_length;
  const std::size_t n = image.fields.size();
  if (pos < bytes.size() && bytes[pos] == kNotesMark) {
    // Where no record fits, a broken block is left alone like any other short
    // tail; a whole one is read even there, so that a table without records
    // keeps its notes when it has more fields than its notes block has bytes.
    if (const std::optional<std::string_view> notes = NotesBlockAt(bytes, pos)) {
      image.notes = UpToZero(*notes);
      pos += 3 + notes->size();
    } else if (bytes.size() - pos >= n) {
      return {std::nullopt, kCorruption};
    }
  }

  ProgressReporter reporter(progress);
  const RecordPlan plan = PlanOf(image.fields);
  const SoundRecordReader sound_records(image.fields);
  std::string message;
  if (declared > 0) image.records.reserve(std::min<std::size_t>(declared, (bytes.size() - pos) / (n ? n : 1) + 1));
  const auto wanted = static_cast<std::size_t>(std::max(declared, 0));
  while (bytes.size() - pos >= n && image.records.size() < wanted) {
    if (!arrival.Need(pos + n + kRecordLookahead)) return NotArrived();
    // As many sound records as have arrived with the look-ahead behind them; one at a time where each is reported.
    const std::size_t until = arrival.ready() == bytes.size() ? bytes.size() : arrival.ready() - n - kRecordLookahead;
    const std::size_t most = progress ? 1 : wanted - image.records.size();
    if (sound_records.ReadMany(arrival.Ready(), pos, until + 1, most, image.records) > 0) {
      reporter.Update(static_cast<long long>(image.records.size()), declared);
      continue;
    }
    std::string_view record;
    std::string owned;
    if (auto error = ParseRecord(image.fields, plan, arrival.Ready(), pos, static_cast<int>(image.records.size() + 1),
                                 record, owned)) {
      if (*error == kUnexpectedEnd && arrival.ready() < bytes.size()) {
        // A record longer than the look-ahead.
        if (!arrival.Need(arrival.ready() + arrival.ready() / 2 + kRecordLookahead)) return NotArrived();
        continue;
      }
      message = std::move(*error);
      break;
    }
    if (!owned.empty()) {
      image.normalised.push_back(std::make_unique<std::string>(std::move(owned)));
      record = *image.normalised.back();
    }
    image.records.push_back(record);
    reporter.Update(static_cast<long long>(image.records.size()), declared);
  }
  if (message.empty() && image.records.size() != static_cast<std::size_t>(std::max(declared, 0)))
    message = FormatCountMismatch(image.records.size(), declared);
  if (message.empty() && declared < 0) message = FormatCountMismatch(0, declared);
  if (!message.empty() && !partial_open) return {std::nullopt, message};
  image.warning = message;
  return {std::move(image), message};
}

bool LoadedRecords::operator==(const LoadedRecords& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

std::optional<std::string> NewTableImage(const std::vector<FieldDefinition>& definitions) {
  if (definitions.empty()) return std::nullopt;
  std::string section;
  for (const FieldDefinition& def : definitions) {
    section += "XXX.";
    section += StoredFieldName(def.name);
    section += ' ';
    const int size = std::max(def.size, 0);
    const auto type = EngineFieldType(def.type, size);
    if (!type) {
      section += 's';
    } else if (*type == TQhFieldType::String) {
      section += 's' + std::to_string(size);
    } else {
      section += LetterOf(*type, size);
    }
    section += kDescriptorEnd;
  }
  section += kSectionEnd;
  std::string image = ImageHead(section, static_cast<std::uint32_t>(definitions.size()), "");
  FinishImageHead(image.data(), 0, static_cast<std::uint32_t>(image.size()));
  return image;
}

std::string ImageHead(std::string_view field_section, std::uint32_t field_count, std::string_view notes,
                      std::string_view first_record) {
  // A first record that begins with the notes mark would be read as a notes
  // block; an empty block in front of it keeps it a record.
  const bool notes_block = !notes.empty() || (!first_record.empty() && first_record.front() == kNotesMark);
  std::string head;
  head.reserve(kHeaderSize + field_section.size() + (notes_block ? 3 + notes.size() : 0));
  PutFixed32(&head, 0);
  head += 'S';
  PutFixed32(&head, 0);
  PutFixed32(&head, field_count);
  PutFixed32(&head, static_cast<std::uint32_t>(field_section.size()));
  head += field_section;
  if (notes_block) {
    head += kNotesMark;
    PutFixed16(&head, static_cast<std::uint16_t>(notes.size()));
    head += notes;
  }
  return head;
}

void FinishImageHead(char* image, std::uint32_t record_count, std::uint32_t total_length) {
  EncodeFixed32(image, total_length);
  EncodeFixed32(image + 5, record_count);
}

namespace {

// Reads up to `n` more bytes of `file` onto the end of `bytes`; false when they do not all come.
bool ReadMore(SequentialFile& file, std::size_t n, std::string& bytes) {
  const std::size_t start = bytes.size();
  bytes.resize(start + n);
  std::size_t done = 0;
  while (done < n) {
    std::size_t got = 0;
    if (!file.Read(bytes.data() + start + done, n - done, &got).ok() || got == 0) return false;
    done += got;
  }
  return true;
}

}  // namespace

bool IsTableFile(FileSystem& fs, const std::string& path) {
  std::uint64_t size = 0;
  std::unique_ptr<SequentialFile> file;
  if (!fs.OpenSequential(path, &size, &file).ok() || size < kHeaderSize) return false;
  std::string head;
  if (!ReadMore(*file, kHeaderSize, head) || head[4] == 'E') return false;
  const std::uint32_t field_count = DecodeFixed32(head.data() + 9);
  const std::uint32_t section_length = DecodeFixed32(head.data() + 13);
  if (section_length > size - kHeaderSize || !ReadMore(*file, section_length, head)) return false;
  FieldList fields;
  return ParseSection(std::string_view(head).substr(kHeaderSize), field_count, fields) == nullptr;
}

}  // namespace qht
