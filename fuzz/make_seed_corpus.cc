// Writes the seed corpus of the table image fuzzer: small tables of every
// kind the program keeps, one with every field type, one with notes, and a
// few damaged images so that the loader's error paths are seeded too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/coding.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

using Row = std::vector<std::optional<std::string>>;  // UTF-8 texts; nothing for null

// Converts a UTF-8 literal of the corpus to the Windows-1250 bytes the tables keep. A text with a
// character outside that code page throws, and main reports it and exits with 1.
std::string ToCp1250(const std::string& utf8) {
  std::optional<std::string> bytes = Utf8ToCp1250(utf8);
  if (!bytes) throw std::logic_error("not a Windows-1250 text: " + utf8);
  return *bytes;
}

// Reads the whole file in binary mode, so WithNotes and WriteDamaged get exactly the bytes the
// table saver wrote, carriage returns included.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Binary mode keeps every byte as given. The stream state is checked once, after writing, so a
// file that cannot be opened and a write that fails end in the same exception.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The field definitions are assigned before Open. The rows are appended after it, in the given
// order, and the table is then saved as one image at path.
void WriteTable(const fs::path& path, const std::vector<FieldDefinition>& fields, const std::vector<Row>& rows) {
  TQhTable table;
  table.FieldDefs = fields;
  table.Open();
  for (const Row& row : rows) {
    std::vector<std::optional<std::string>> texts;
    // A present text is converted to Windows-1250 and a null stays null, so an empty string and a
    // missing value reach the table as different things.
    for (const auto& text : row) texts.push_back(text ? std::optional(ToCp1250(*text)) : std::nullopt);
    table.AppendRecord(texts);
  }
  table.SaveToFile(path.string());
}

// Four rows of fifteen texts, in the order of the contacts fields. They include a full row, sparse
// rows with many nulls, a note with a CRLF break, and two rows sharing a postal code and city.
// Their last texts run from 1 to 4.
std::vector<Row> Contacts() {
  return {
      {"Kovács Éva", "dr.", "Duna Építő Kft.", "06-1-234-5678", "06-30-123-4567", "kovacs.eva", std::nullopt,
       "kovacs.eva@freemail.hu", "Magyarország", "1052", "Budapest", "Petőfi Sándor utca 12.",
       "Régi ügyfél.\r\nKarácsonyi lapot küldeni!", "www.dunaepito.hu", "1"},
      {"Őszi Ödön", std::nullopt, std::nullopt, std::nullopt, "06-20-987-6543", std::nullopt, std::nullopt,
       std::nullopt, "Magyarország", "6720", "Szeged", "Kárász utca 5. 2. em. 3.", std::nullopt, std::nullopt, "2"},
      {"Tűzoltó Ágnes", "ügyvezető", "Tisza Könyvelő Bt.", "06-62-555-123", std::nullopt, "06-70-111-2222",
       "06-62-555-124", "agnes@tisza.hu", "Magyarország", "6800", "Hódmezővásárhely", "Andrássy út 1.",
       "Hétköznap csak délután érhető el.", std::nullopt, "3"},
      {"Minta Elek", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, "Magyarország", "1052", "Budapest", "Minta utca 1.", std::nullopt, std::nullopt, "4"},
  };
}

// The colour texts come in both forms TextToColor reads: a name in unusual case and "$" with hex
// digits. The two rows also differ in which trailing fields are null.
std::vector<Row> Reminders() {
  return {
      {"CETLI_1", "1", "1", "clInfoBK", "100", "120", "200", "Hívd vissza Évát!", "2024-03-15", "150",
       "Arial,10,B,0,clBlack,238", "200", "True", std::nullopt, std::nullopt},
      {"CETLI_2", "2", "0", "$00C0FFFF", "300", "320", "250", "Ünnepi ajándékok\r\nbevásárlólista", "2024-12-20",
       "180", "Tahoma,12,,0,clNavy,238", "255", "False", "x", "7"},
  };
}

// Sixteen fields, each of a different TFieldType except the three string fields. Those differ in
// width: 35, 36 and 0, and the last of them has a name containing a space.
std::vector<FieldDefinition> EveryType() {
  return {{"Kis", TFieldType::ftSmallint, 0}, {"Egesz", TFieldType::ftInteger, 0},
          {"Jelzo", TFieldType::ftBoolean, 0}, {"Valos", TFieldType::ftFloat, 0},
          {"Penz", TFieldType::ftCurrency, 0}, {"Datum", TFieldType::ftDate, 0},
          {"Ido", TFieldType::ftTime, 0},      {"Pillanat", TFieldType::ftDateTime, 0},
          {"Szamlalo", TFieldType::ftAutoInc, 0}, {"Rovid", TFieldType::ftString, 35},
          {"Hosszu", TFieldType::ftString, 36}, {"Adat", TFieldType::ftBlob, 0},
          {"Jegyzet", TFieldType::ftMemo, 0},  {"Formazott", TFieldType::ftFmtMemo, 0},
          {"Kep", TFieldType::ftGraphic, 0},   {"Ures szoveg", TFieldType::ftString, 0}};
}

// The first row gives a text for each of the first fifteen fields of EveryType, in the same order,
// and leaves the sixteenth null. The second row is sixteen nulls, one per field.
std::vector<Row> EveryTypeRows() {
  return {
      {"-12", "70000", "True", "3.25", "1234.5", "2024-03-15", "13:45:07", "2024-03-15 13:45:07", "5",
       "Árvíztűrő tükörfúrógép", "Árvíztűrő tükörfúrógép és még egy kicsi", "GIF89a", "Első sor\r\nmásodik",
       "{\\rtf1 szöveg}", "PNG", std::nullopt},
      Row(16, std::nullopt),
  };
}

// The same image carrying a notes block.
std::string WithNotes(const std::string& image, const std::string& notes) {
  // The image is loaded non-partially and dereferenced without a check, so it must be one the
  // loader accepts, as the freshly saved contacts image is. Its field section and records are
  // reused byte for byte.
  const LoadOutcome loaded = LoadImage(image, false);
  std::string out = ImageHead(loaded.image->field_section, static_cast<std::uint32_t>(loaded.image->fields.size()),
                              notes);
  for (std::string_view record : loaded.image->records) out += record;
  // The head is finished only after all records are appended, because it is patched in place with
  // the record count and the total size, and the size is known only now.
  FinishImageHead(out.data(), static_cast<std::uint32_t>(loaded.image->records.size()),
                  static_cast<std::uint32_t>(out.size()));
  return out;
}

// Each damaged image is a copy of the saved contacts image with one change, so the loader meets
// each fault after a start it accepts.
void WriteDamaged(const fs::path& folder, const std::string& contacts) {
  // Drops the last five bytes and keeps the rest.
  WriteFile(folder / "damaged_cut_record.qh", contacts.substr(0, contacts.size() - 5));
  std::string more_declared = contacts;
  // The 32-bit value at offset 5 is raised by two and written back at the same place; the other
  // bytes stay as saved.
  EncodeFixed32(more_declared.data() + 5, DecodeFixed32(contacts.data() + 5) + 2);
  WriteFile(folder / "damaged_count.qh", more_declared);
  std::string bad_length = contacts;
  // The byte to change is found from the 32-bit value at offset 13 rather than at a fixed place,
  // so it follows the saved layout.
  bad_length[17 + DecodeFixed32(contacts.data() + 13)] = 9;  // the first record's Nev: neither 0 nor 4
  WriteFile(folder / "damaged_length_byte.qh", bad_length);
  // The length 33 is given explicitly because the text starts with four zero bytes. Built from the
  // pointer alone, the string would stop at the first of them and be empty.
  WriteFile(folder / "error_image.qh", std::string("\x00\x00\x00\x00" "EA table could not be written", 33));
}

// contacts.qh must be written before it is read back, since the notes image and the damaged images
// are derived from the bytes the saver produced.
void WriteCorpus(const fs::path& folder) {
  fs::create_directories(folder);
  // Each role's table takes its definitions from TableFields, so the seeds follow the layouts the
  // program uses for those roles.
  WriteTable(folder / "contacts.qh", FieldDefinitions(TableFields(TableRole::Contacts)), Contacts());
  // Photo rows carry two texts and attachment rows three. Their first texts, 1 and 3, equal the
  // last texts of two contacts rows.
  WriteTable(folder / "photos.qh", FieldDefinitions(TableFields(TableRole::Photos)),
             {{"1", "/home/eva/Képek/kovács éva.jpg"}, {"3", "/mnt/fotók/ágnes.png"}});
  WriteTable(folder / "attachments.qh", FieldDefinitions(TableFields(TableRole::Attachments)),
             {{"1", "szerződés.pdf", "/home/eva/Dokumentumok"}, {"1", "árajánlat.xls", "/home/eva/Munka"},
              {"3", "számla_2024.pdf", "/srv/könyvelés"}});
  WriteTable(folder / "reminders.qh", FieldDefinitions(TableFields(TableRole::Reminders)), Reminders());
  WriteTable(folder / "namedays.qh", FieldDefinitions(TableFields(TableRole::NameDays)),
             {{"1", "1", "Fruzsina, Aglája"}, {"3", "15", "Kristóf, Krisztián"}, {"12", "24", "Ádám, Éva"}});
  WriteTable(folder / "every_type.qh", EveryType(), EveryTypeRows());
  const std::string contacts = ReadFile(folder / "contacts.qh");
  // The notes text goes through ToCp1250 here because WithNotes passes it unconverted to
  // ImageHead.
  WriteFile(folder / "contacts_with_notes.qh", WithNotes(contacts, ToCp1250("Ügyfelek — 2024. tavasz")));
  WriteDamaged(folder, contacts);
}

}  // namespace
}  // namespace qht

// Exit code 2 means a wrong argument count, 1 a std::exception while writing the corpus, and 0
// success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
    return 2;
  }
  try {
    qht::WriteCorpus(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seed_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
