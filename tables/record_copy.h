#pragma once
// One table's stored records made into another table's in one pass: a walk
// over the source record's length bytes finds each value and writes it
// straight into the target record's file form, cut as a read of the source
// field and a write into the target field would cut it. What becomes of each
// field is settled once for a copy; a copy of many records then spends no
// time on making each value apart.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/record_codec.h"

namespace qht {

class ShortReads;

class RecordCopy {
 public:
  // Records of `source`'s fields made into records of `target`'s; every
  // target field stays empty until Carry or Give names it.
  RecordCopy(const FieldList& source, const FieldList& target);

  // Target field `to` takes the value of source field `from` in the walk,
  // where the walk can make the bytes a read of `from` put into `to` as text
  // would store: a text or a blob into a text or a blob, cut at a text's first
  // zero byte and to each text field's size, and a whole number into a field
  // of the same width; and where both fields come after those carried
  // before, as the walk writes the target's fields in their order. False,
  // with nothing changed, elsewhere.
  bool Carry(std::size_t from, std::size_t to);
  // Target field `to` takes a value the caller makes for each record.
  void Give(std::size_t to);

  // Finds the values of a source record, for the caller to make the values
  // given from. False where its length bytes announce values it does not hold.
  bool Split(std::string_view source_record);
  // The stored value of source field `from` in the record last split.
  std::string_view Stored(std::size_t from) const { return stored_[from]; }

  // Appends the target record for `source_record` to `records`. `given`
  // holds, by target field, the value bytes of the fields given, as
  // TQhRecordBatch::Add takes them, a fixed-size value canonical; `taken` is
  // set for each target field that stores a value. False, with nothing
  // appended, where the source record does not hold the values its length
  // bytes announce, or a whole number carried over is not kept at its width:
  // such a record is left to the value-by-value way.
  bool Append(std::string_view source_record, const std::vector<std::string_view>& given, std::string* records,
              char* taken) const;

 private:
  // What the walk does at a source field, and with the target fields before
  // the one it carries into.
  struct Step {
    enum Kind : std::uint8_t { kSkip, kText, kBytes, kNumber };
    Kind kind = kSkip;
    bool counted = false;         // the source value: a count follows a length byte that is not 0
    bool target_counted = false;  // stored as length byte 4 and a count
    std::uint8_t width = 0;       // of a whole number carried over
    std::uint32_t target = 0;
    std::uint32_t first_between = 0;      // the first target field not carried into before `target`
    std::uint32_t longest = UINT32_MAX;   // kText: the longest text kept; no stored count is longer
    // Of the first step of a run of steps that carry texts or blobs into
    // fields one after another that keep them in the same form: how many.
    std::uint32_t run = 0;
  };
  // A target field no step carries into: empty, or given.
  struct Between {
    bool given = false;
    bool counted = false;
    std::size_t longest = SIZE_MAX;  // a text field's size
  };

  static bool KeepsForm(const Step& step);
  bool CopyRun(std::string_view record, const ShortReads& reads, std::size_t first, std::size_t& at, char* lengths,
               char*& out, char* taken) const;
  char* WriteBetween(std::size_t first, std::size_t end, const std::string_view* given, char* lengths, char* out,
                     char* taken) const;

  const FieldList& source_fields_;
  const FieldList& target_fields_;
  std::vector<Step> steps_;        // one per source field
  std::vector<Between> between_;   // one per target field
  std::vector<std::size_t> given_;  // the target fields given
  std::size_t last_carried_ = 0;    // source field + 1; 0 for none
  std::size_t end_carried_ = 0;     // target field + 1 of the last carried into
  std::size_t run_start_ = 0;       // the step the last carried one's run begins with
  std::vector<std::string_view> stored_;  // of the record last split
};

}  // namespace qht
