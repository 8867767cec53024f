/*
 * Turns an ImportReport into the UTF-8 lines shown when an import is done, always in the same
 * order. The count line always comes first. If any contacts were changed, an explanation follows,
 * then up to kNamedChanges contact lines and a line for the rest. Last come lines for skipped
 * duplicates and for photos, each only when its count is above zero. ContactText joins a contact's
 * fields with "; ", FieldText joins one field's replacements with ", " and adds the unlisted count
 * and the cut note, and Replaced writes a single replacement.
 */
#include "exchange/import_summary.h"

#include <cstdio>

#include "exchange/charsets.h"

namespace qht {
namespace {

// A character with no stand-in is also named by its code point: the desktop may have no font to show it.
std::string Replaced(const Replacement& replacement) {
  std::string text = replacement.original;
  // Only a "?" gets a code point, that of the original's first character, in at least four hex
  // digits: 王 becomes "王 (U+738B) → ?", while "Ș → Ş" is written as it is.
  if (replacement.replacement == "?") {
    std::size_t length = 0;
    // Sixteen bytes hold " (U+", up to eight hex digits, ")" and the terminating zero.
    char code_point[16];
    std::snprintf(code_point, sizeof code_point, " (U+%04X)",
                  static_cast<unsigned>(NextCodePoint(replacement.original, 0, length)));
    text += code_point;
  }
  return text + " → " + replacement.replacement;
}

std::string FieldText(const FieldChange& change) {
  std::string text = change.label + ": ";
  for (std::size_t i = 0; i < change.replacements.size(); ++i) {
    if (i > 0) text += ", ";
    text += Replaced(change.replacements[i]);
  }
  if (change.unlisted > 0) text += " és még " + std::to_string(change.unlisted) + " helyen más karakter";
  // The "; " goes in only after listed replacements, so a field that was only cut reads "Cég: nem
  // fért el, …".
  if (change.cut)
    text += std::string(change.replacements.empty() ? "" : "; ") + "nem fért el, teljes szövege a megjegyzésben";
  return text;
}

std::string ContactText(const ContactChange& change) {
  std::string text = "• " + (change.name.empty() ? std::string("(név nélkül)") : change.name) + " — ";
  for (std::size_t i = 0; i < change.fields.size(); ++i) {
    if (i > 0) text += "; ";
    text += FieldText(change.fields[i]);
  }
  return text;
}

}  // namespace

std::vector<std::string> ImportSummaryLines(const ImportReport& report) {
  std::vector<std::string> lines = {std::to_string(report.imported) + " névjegy beolvasva, " +
                                    std::to_string(report.changed.size()) + " módosítással."};
  if (!report.changed.empty()) {
    lines.push_back("A Windows-1250 kódlapban nem szereplő karakterek helyére a legközelebbi betű került, "
                    "ha nincs ilyen, \"?\"; a mezőjébe nem férő szöveg levágva, teljes alakja a megjegyzésben:");
    // With 20 changed contacts, 15 are named and the line after them tells of 5 more.
    for (std::size_t i = 0; i < report.changed.size() && i < kNamedChanges; ++i)
      lines.push_back(ContactText(report.changed[i]));
    if (report.changed.size() > kNamedChanges)
      lines.push_back("… és még " + std::to_string(report.changed.size() - kNamedChanges) + " névjegy.");
  }
  if (!report.skipped.empty())
    lines.push_back(std::to_string(report.skipped.size()) +
                    " névjegy kimaradt, mert már szerepel a nyilvántartásban (azonos név és telefonszám vagy e-mail "
                    "cím).");
  if (report.photos_stored > 0)
    lines.push_back(std::to_string(report.photos_stored) + " fénykép a(z) " + report.photo_folder + " mappába mentve.");
  if (report.photos_without_table > 0)
    lines.push_back(std::to_string(report.photos_without_table) +
                    " fénykép nem került át: az adatbázis fénykép táblája nincs használatban.");
  if (report.photos_unstorable > 0)
    lines.push_back(std::to_string(report.photos_unstorable) + " fénykép nem került át: a(z) " +
                    report.photo_folder + " mappa útvonala nem tárolható a fénykép táblában.");
  return lines;
}

}  // namespace qht
