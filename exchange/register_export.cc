#include "exchange/register_export.h"

#include <cstdlib>
#include <unordered_map>

#include "exchange/picture_data.h"
#include "tables/cp1250.h"

namespace qht {
namespace {

std::size_t FieldIndex(TQhTable& table, std::string_view name) { return table.FieldByName(name).Index(); }

// Azon → the picture's path (UTF-8), from the photo table's rows.
std::unordered_map<int, std::string> PhotoPaths(TQhTable& photos) {
  const std::size_t azon = FieldIndex(photos, "Azonosito");
  const std::size_t foto = FieldIndex(photos, "Foto");
  std::unordered_map<int, std::string> paths;
  for (int row = 0; row < photos.RecordCount(); ++row)
    paths.emplace(std::atoi(photos.TextAt(row, azon).c_str()), Cp1250ToUtf8(photos.TextAt(row, foto)));
  return paths;
}

std::optional<CardPhoto> ReadPhoto(FileSystem& files, const std::string& path) {
  std::string bytes;
  if (!files.ReadFile(path, &bytes).ok()) return std::nullopt;
  std::string media_type = PictureMediaType(bytes);
  if (media_type.empty()) return std::nullopt;
  return CardPhoto{std::move(bytes), std::move(media_type)};
}

}  // namespace

RegisterCards CardsOfRegister(TQhTable& contacts, TQhTable* photos, FileSystem& files,
                              const ExchangeProgress& progress) {
  std::vector<std::pair<std::string AddressCard::*, std::size_t>> fields;
  for (const CardField& card_field : kCardFields)
    fields.push_back({card_field.text, FieldIndex(contacts, card_field.name)});
  const std::size_t azon = FieldIndex(contacts, "Azon");
  const std::unordered_map<int, std::string> photo_paths =
      photos != nullptr ? PhotoPaths(*photos) : std::unordered_map<int, std::string>();

  RegisterCards result;
  const int total = contacts.RecordCount();
  result.cards.reserve(static_cast<std::size_t>(total));
  for (int row = 0; row < total; ++row) {
    AddressCard& card = result.cards.emplace_back();
    for (const auto& [text, index] : fields) card.*text = Cp1250ToUtf8(contacts.TextAt(row, index));
    card.megjegyzes = WithLfLineEnds(card.megjegyzes);
    const auto photo = photo_paths.find(std::atoi(contacts.TextAt(row, azon).c_str()));
    if (photo != photo_paths.end()) {
      card.photo = ReadPhoto(files, photo->second);
      if (!card.photo) ++result.photos_missing;
    }
    if (progress) progress(row + 1, total);
  }
  return result;
}

}  // namespace qht
