/*
 * Collects address cards into an in-memory batch of new contact rows and commits them in Finish;
 * each photo becomes a picture file and a photo-table row as soon as its card arrives. The
 * constructor maps card fields to table fields and finds the highest Azon. When skipping is on, it
 * also records each existing row's name and contact ways in present_. Add fits a card into
 * Windows-1250 and the field sizes (Fit), checks presence, stages the row (Append) and stores the
 * photo. After the first failure no more cards are taken. Finish appends the batch and saves both
 * files; on failure it undoes every addition, including the picture files.
 */
#include "exchange/register_import.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "exchange/byte_set.h"
#include "exchange/picture_data.h"
#include "tables/cp1250.h"
#include "tables/db_error.h"
#include "tables/field_type.h"
#include "tables/record_codec.h"
#include "tables/value_text.h"

namespace qht {
namespace {

// Bounds the names tried for one Azon: "<azon>.ext" through "<azon>_1000.ext".
constexpr int kMostPictureNames = 1000;
constexpr ByteSet kLineBreaks("\r\n");

// Line breaks as the remark box stores them.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    // FindIn yields npos when no break remains, and min clamps that to the text's end.
    const std::size_t stop = std::min(kLineBreaks.FindIn(text, i), text.size());
    out.append(text.substr(i, stop - i));
    if (stop == text.size()) break;
    // A CRLF pair counts as one break, and a lone CR or LF counts as one each: "a\r\nb\rc\nd"
    // becomes "a\r\nb\r\nc\r\nd". A trailing break is kept.
    i = stop + (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1);
    out += "\r\n";
  }
  return out;
}

// A one-line field's text with each run of line breaks made ", " (in `out` when it has any).
std::string_view OneLine(std::string_view text, std::string& out) {
  // Without breaks the input view itself is returned and `out` is left untouched; otherwise the
  // result views `out` until it next changes.
  if (kLineBreaks.FindIn(text) == std::string_view::npos) return text;
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
      out += ", ";
    }
  }
  return out;
}

// A text cut to its field kept whole as a line of the remark.
void KeepWhole(std::string& remark, std::string_view label, std::string_view text) {
  // Lines are joined with '\n' here; Fit turns the whole remark into CRLF afterwards.
  if (!remark.empty()) remark += '\n';
  remark.append(label).append(": ").append(text);
}

std::string SaveError(const std::string& path, std::string_view reason) {
  return "Cannot save file " + path + ": " + std::string(reason);
}

void RemoveLastRecords(TQhTable& table, int count) {
  // A pending edit or insert is cancelled first, so Last and Delete act on posted rows.
  if (table.State() != TDataSetState::dsBrowse) table.Cancel();
  for (; count > 0; --count) {
    // The appended records are the last ones, so deleting from the end `count` times takes back
    // exactly those.
    table.Last();
    table.Delete();
  }
}

}  // namespace

ContactImport::ContactImport(const RegisterTables& tables, FileSystem& files, ImportChoice choice)
    : tables_(tables),
      files_(files),
      choice_(std::move(choice)),
      batch_(tables.contacts),
      row_(tables.contacts.FieldCount()),
      converted_(tables.contacts.FieldCount()) {
  for (const CardField& card_field : kCardFields) {
    TField& field = tables.contacts.FieldByName(card_field.name);
    // The remark is kept out of fields_, because its value is built after every other field, from
    // their overflow.
    if (std::string_view(card_field.name) == "Megjegyzes") {
      remark_ = &card_field;
      remark_field_ = &field;
      continue;
    }
    // Only text fields with a positive size get a limit; 0 in ContactField means uncut.
    const bool limited = IsTextType(field.EngineType()) && field.Size() > 0;
    const std::string_view name = card_field.name;
    if (name == "Nev") name_ = fields_.size();
    if (IsContactWay(name)) contact_ways_.push_back(fields_.size());
    fields_.push_back({&card_field, &field, limited ? static_cast<std::size_t>(field.Size()) : 0});
  }
  azon_ = &tables.contacts.FieldByName("Azon");
  // Starting from the highest number any table names keeps new contacts clear of rows that point
  // to unused numbers.
  last_azon_ = tables.highest_named;
  ContactKeys keys;
  for (int row = 0; row < tables.contacts.RecordCount(); ++row) {
    last_azon_ = std::max(last_azon_, std::atoi(tables.contacts.TextAt(row, azon_->Index()).c_str()));
    // Presence keys are built only when skipping is on; otherwise present_ stays empty.
    if (!choice_.skip_present) continue;
    keys.name = tables.contacts.TextAt(row, fields_[name_].field->Index());
    keys.ways.clear();
    for (std::size_t index : contact_ways_) keys.ways.push_back(tables.contacts.TextAt(row, fields_[index].field->Index()));
    present_.Add(keys);
  }
  report_.photo_folder = tables.photo_folder;
}

void ContactImport::Add(const AddressCard& card) {
  // Every card gets an ordinal, filtered or not, so the numbers follow the order given.
  const int ordinal = cards_seen_++;
  // binary_search relies on the `only` list being sorted ascending.
  if (failure_ || (choice_.only && !std::binary_search(choice_.only->begin(), choice_.only->end(), ordinal))) return;
  try {
    Fit(card);
    // The presence check runs after Fit, so it compares the Windows-1250, cut texts that would be
    // stored.
    if (choice_.skip_present && !present_.Empty() && present_.Holds(PresenceKey())) {
      report_.skipped.push_back(ordinal);
      return;
    }
    // The number is taken only for a card that is really staged, so the new contacts are numbered
    // consecutively.
    Append(card, ++last_azon_);
    // A failed photo stops further cards; the staged row stays, and Finish undoes everything.
    if (card.photo) failure_ = StorePhoto(*card.photo, last_azon_);
  } catch (const EDatabaseError& error) {
    failure_ = ImportFailure{tables_.contacts_path, error.what()};
  }
}

ImportResult ContactImport::Finish() {
  // Each step runs only if every earlier one succeeded; the first failure is the one reported.
  if (!failure_) failure_ = AppendContacts();
  if (!failure_) failure_ = Save();
  if (failure_) {
    Undo();
    return {{}, std::move(failure_)};
  }
  report_.imported = contacts_appended_;
  return {std::move(report_), std::nullopt};
}

// The card's texts as the fields will hold them, into `values_`, and what that changed into `changes_`.
void ContactImport::Fit(const AddressCard& card) {
  changes_.clear();
  // One slot per field in fields_, plus a last slot for the remark.
  values_.resize(fields_.size() + 1);
  std::string remark = card.extra_lines.empty() ? card.megjegyzes : RemarkText(card);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const ContactField& contact_field = fields_[i];
    const std::string_view text = OneLine(card.*contact_field.card_field->text, one_line_);
    FittedText& fitted = values_[i];
    FitToCp1250(text, fitted);
    // Windows-1250 is single-byte, so the byte count equals the number of characters the field
    // keeps.
    const bool cut = contact_field.size > 0 && fitted.bytes.size() > contact_field.size;
    if (cut) {
      // Example: a 5-character field and "Kiss Anna" give "Kiss " and then "Kiss"; the remark
      // gains "<label>: Kiss Anna".
      fitted.bytes.resize(contact_field.size);
      // A blank at the end would be lost on the next way out and in.
      while (!fitted.bytes.empty() && fitted.bytes.back() == ' ') fitted.bytes.pop_back();
      KeepWhole(remark, contact_field.card_field->label, text);
    }
    if (cut || !fitted.replacements.empty())
      changes_.push_back({contact_field.card_field->label, fitted.replacements, fitted.unlisted, cut});
  }
  FittedText& fitted_remark = values_.back();
  // The remark is fitted last, so it includes the lines of every cut field; it is never cut
  // itself.
  FitToCp1250(WithCrLf(remark), fitted_remark);
  if (!fitted_remark.replacements.empty())
    changes_.push_back({remark_->label, fitted_remark.replacements, fitted_remark.unlisted});
}

ContactKeys ContactImport::PresenceKey() const {
  ContactKeys keys;
  // Fitted bytes are used, matching the way texts sit in the existing rows.
  keys.name = values_[name_].bytes;
  for (std::size_t index : contact_ways_) keys.ways.push_back(values_[index].bytes);
  return keys;
}

void ContactImport::Append(const AddressCard& card, int azon) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::size_t index = fields_[i].field->Index();
    row_[index] = StoredValue(index, values_[i].bytes);
  }
  row_[remark_field_->Index()] = StoredValue(remark_field_->Index(), values_.back().bytes);
  // The Azon is written through StoredValue as text, like any other field value.
  row_[azon_->Index()] = StoredValue(azon_->Index(), std::to_string(azon));
  batch_.Add(row_);
  // changes_ is moved out here; Fit clears it for the next card.
  if (!changes_.empty()) report_.changed.push_back({card.nev, std::move(changes_)});
}

// A text as field `index` of the contacts stores it, as SetAsString would.
std::string_view ContactImport::StoredValue(std::size_t index, const std::string& text) {
  const TQhField& field = tables_.contacts.Descriptor(index);
  // Empty texts and blobs are stored as given, with no conversion.
  if (text.empty() || IsBlobType(field.FieldType)) return text;
  if (IsTextType(field.FieldType)) return VisibleText(text);
  std::optional<std::string> value = TextAsValue(field, text);
  if (!value) tables_.contacts.Raise(ConversionError(field, text));
  // Each field's converted_ slot keeps the string alive that the returned view points into.
  return converted_[index] = std::move(*value);
}

std::optional<ImportFailure> ContactImport::AppendContacts() {
  TQhTable& contacts = tables_.contacts;
  const int before = contacts.RecordCount();
  std::optional<ImportFailure> failure;
  try {
    contacts.AppendBatch(std::move(batch_));
  } catch (const EDatabaseError& error) {
    failure = ImportFailure{tables_.contacts_path, error.what()};
  }
  // The count comes from the record count even if the append threw, so Undo removes whatever did
  // get in.
  contacts_appended_ = contacts.RecordCount() - before;
  return failure;
}

std::optional<ImportFailure> ContactImport::StorePhoto(const CardPhoto& photo, int azon) {
  TQhTable* photos = tables_.photos;
  if (photos == nullptr) {
    // A missing photo table is counted in the report, not treated as a failure.
    ++report_.photos_without_table;
    return std::nullopt;
  }
  std::string path;
  if (std::optional<ImportFailure> failure = WritePicture(photo, azon, path)) return failure;
  TField& foto = photos->FieldByName("Foto");
  const std::optional<std::string> stored = Utf8ToCp1250(path);
  // The path must convert to Windows-1250 and fit the Foto field. Otherwise the just-written file
  // and its pictures_ entry, pushed last by WritePicture, are dropped.
  if (!stored || (foto.Size() > 0 && stored->size() > static_cast<std::size_t>(foto.Size()))) {
    files_.RemoveFile(path);
    pictures_.pop_back();
    ++report_.photos_unstorable;
    return std::nullopt;
  }
  // Photo rows are posted to the table directly, unlike contacts; photos_appended_ counts them for
  // Undo.
  photos->Append();
  photos->FieldByName("Azonosito").SetAsInteger(azon);
  foto.SetAsString(*stored);
  photos->Post();
  ++photos_appended_;
  ++report_.photos_stored;
  return std::nullopt;
}

// A new file "<azon>.jpg" (or "<azon>_2.jpg" … when the name is taken) in the photo folder.
std::optional<ImportFailure> ContactImport::WritePicture(const CardPhoto& photo, int azon, std::string& path) {
  const std::string& folder = tables_.photo_folder;
  std::error_code error;
  // create_directories reports true only when it created a folder, and only then is the parent
  // synced.
  const bool made = std::filesystem::create_directories(folder, error);
  if (error) return ImportFailure{folder, SaveError(folder, error.message())};
  // The new folder's own name must reach the disk before a row names a picture in it.
  if (const FsStatus status = made ? files_.SyncFolder(folder.substr(0, folder.size() - 1)) : FsStatus::Ok();
      !status.ok())
    return ImportFailure{folder, SaveError(folder, status.Reason())};
  for (int attempt = 1; attempt <= kMostPictureNames; ++attempt) {
    path = folder + std::to_string(azon) + (attempt > 1 ? "_" + std::to_string(attempt) : "") +
           PictureExtension(photo.media_type);
    std::unique_ptr<WritableFile> file;
    FsStatus status = files_.NewExclusiveFile(path, "", &file);
    // A taken name moves on to the next suffix: with 42.jpg present, 42_2.jpg is tried.
    if (status.exists) continue;
    if (status.ok()) status = file->Append(photo.bytes);
    if (status.ok()) status = file->Sync();
    if (status.ok()) status = file->Close();
    // The data is synced, then the folder entry, so both the contents and the name reach the disk.
    if (status.ok()) status = files_.SyncFolder(path);
    if (!status.ok()) {
      // A partly written file is removed before the failure is returned.
      files_.RemoveFile(path);
      return ImportFailure{path, SaveError(path, status.Reason())};
    }
    pictures_.push_back(path);
    return std::nullopt;
  }
  // Reached only when all kMostPictureNames names are taken.
  return ImportFailure{path, SaveError(path, "File exists")};
}

// The contacts are written first. Should the photo table then refuse its
// rows, the contacts are taken back; were that refused too, the register
// would keep contacts without their photos, never photo rows of contacts
// that are not there, which a later contact of the same number would show.
std::optional<ImportFailure> ContactImport::Save() {
  TQhTable& contacts = tables_.contacts;
  TQhTable* photos = tables_.photos;
  try {
    contacts.SaveToFile(tables_.contacts_path);
  } catch (const EDatabaseError& error) {
    return ImportFailure{tables_.contacts_path, error.what()};
  }
  // The photo table is written only if rows were added to it.
  if (photos_appended_ > 0) {
    try {
      photos->SaveToFile(photos->FilePath());
    } catch (const EDatabaseError& error) {
      ImportFailure failure{photos->FilePath(), error.what()};
      RemoveLastRecords(contacts, contacts_appended_);
      // Zeroed so that Finish's Undo does not remove the contacts a second time; it still takes
      // back the photo rows and pictures.
      contacts_appended_ = 0;
      try {
        contacts.SaveToFile(tables_.contacts_path);
      } catch (const EDatabaseError& contacts_error) {
        // If the contacts file cannot be rewritten, both engine messages are reported.
        failure.message += "\n";
        failure.message += contacts_error.what();
      }
      return failure;
    }
  }
  // Views are rebuilt only after both files are saved.
  contacts.RebuildView(false);
  if (photos_appended_ > 0) photos->RebuildView(false);
  return std::nullopt;
}

void ContactImport::Undo() {
  RemoveLastRecords(tables_.contacts, contacts_appended_);
  if (photos_appended_ > 0) RemoveLastRecords(*tables_.photos, photos_appended_);
  // Every picture file written by this import is deleted, so the folder is as it was.
  for (const std::string& picture : pictures_) files_.RemoveFile(picture);
  // Zeroed so a repeated Undo deletes nothing more.
  contacts_appended_ = photos_appended_ = 0;
  pictures_.clear();
}

}  // namespace qht
