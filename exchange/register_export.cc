/*
 * Walks the contacts table row by row and fills one reused AddressCard per row. Each mapped
 * field's shown text goes from Windows-1250 to UTF-8, the remark's line ends are normalized, and a
 * photo is attached by the row's Azon. Photo paths are gathered once, up front, into a map keyed
 * by the numeric identifier, so each row costs one lookup and at most one file read. The same card
 * object goes to the sink for every row. Pictures that cannot be read or recognized are counted
 * and returned.
 */
#include "exchange/register_export.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "exchange/charsets.h"
#include "exchange/picture_data.h"
#include "tables/cp1250.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

std::size_t FieldIndex(TQhTable& table, std::string_view name) { return table.FieldByName(name).Index(); }

// Azon → the picture's path (UTF-8), from the photo table's rows.
std::unordered_map<int, std::string> PhotoPaths(TQhTable& photos) {
  const std::size_t azon = FieldIndex(photos, "Azonosito");
  const std::size_t foto = FieldIndex(photos, "Foto");
  // An identifier listed twice keeps its first row's path, because emplace does not overwrite; a
  // non-numeric identifier parses as 0.
  std::unordered_map<int, std::string> paths;
  for (int row = 0; row < photos.RecordCount(); ++row)
    paths.emplace(std::atoi(photos.TextAt(row, azon).c_str()), Cp1250ToUtf8(photos.TextAt(row, foto)));
  return paths;
}

// `bytes` (Windows-1250) into `text` as UTF-8, in the room `text` has.
void AssignUtf8(std::string& text, std::string_view bytes) {
  // clear keeps the string's capacity, so refilling the reused card's fields row after row rarely
  // reallocates.
  text.clear();
  for (char byte : bytes) {
    // Bytes below 0x80 are ASCII, which is identical in both encodings; only higher bytes need the
    // table lookup.
    if (static_cast<unsigned char>(byte) < 0x80)
      text += byte;
    else
      AppendUtf8(text, Cp1250ToUnicode(static_cast<std::uint8_t>(byte)));
  }
}

std::optional<CardPhoto> ReadPhoto(FileSystem& files, const std::string& path) {
  std::string bytes;
  if (!files.ReadFile(path, &bytes).ok()) return std::nullopt;
  std::string media_type = PictureMediaType(bytes);
  // An empty media type means the bytes are of no known picture kind; the caller counts this like
  // an unreadable file.
  if (media_type.empty()) return std::nullopt;
  return CardPhoto{std::move(bytes), std::move(media_type)};
}

}  // namespace

int ForEachRegisterCard(TQhTable& contacts, TQhTable* photos, FileSystem& files, const CardSink& take,
                        const ExchangeProgress& progress) {
  // Member pointers and column indexes are resolved once, so the row loop does no lookups by name.
  std::vector<std::pair<std::string AddressCard::*, std::size_t>> fields;
  for (const CardField& card_field : kCardFields)
    fields.push_back({card_field.text, FieldIndex(contacts, card_field.name)});
  const std::size_t azon = FieldIndex(contacts, "Azon");
  const std::unordered_map<int, std::string> photo_paths =
      photos != nullptr ? PhotoPaths(*photos) : std::unordered_map<int, std::string>();

  int photos_missing = 0;
  AddressCard card;
  const int total = contacts.RecordCount();
  for (int row = 0; row < total; ++row) {
    for (const auto& [text, index] : fields)
      AssignUtf8(card.*text, ShownValue(contacts.Descriptor(index), contacts.ValueAt(row, index)));
    // WithLfLineEnds is called only when a '\r' is present, which spares a copy for most remarks.
    if (card.megjegyzes.find('\r') != std::string::npos) card.megjegyzes = WithLfLineEnds(card.megjegyzes);
    // The card is reused, so without this reset a row with no photo would carry the previous row's
    // picture.
    card.photo.reset();
    const auto photo = photo_paths.find(std::atoi(contacts.TextAt(row, azon).c_str()));
    if (photo != photo_paths.end()) {
      card.photo = ReadPhoto(files, photo->second);
      if (!card.photo) ++photos_missing;
    }
    take(card);
    // The count passed is one-based: after the first of 10 rows, progress gets (1, 10).
    if (progress) progress(row + 1, total);
  }
  return photos_missing;
}

}  // namespace qht
