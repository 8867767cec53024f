/*
 * Helpers for field names. They split a ";"-separated list into trimmed views, compare two names
 * case-blind through the CP1250 upper-case mapping, and turn spaces into "_" for storage. The
 * views point into the given text, which must outlive them.
 */
#include "tables/field_names.h"

#include <algorithm>

#include "tables/cp1250.h"

namespace qht {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string_view> SplitFieldNames(std::string_view names) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The "<=" lets the part after the last ";" be read: "a; ;b;" gives "a" and "b".
  while (start <= names.size()) {
    const auto end = std::min(names.find(';', start), names.size());
    const auto part = TrimSpaces(names.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

bool SameFieldName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Cp1250ToUpper(static_cast<std::uint8_t>(x)) == Cp1250ToUpper(static_cast<std::uint8_t>(y));
  });
}

std::string StoredFieldName(std::string_view name) {
  std::string stored(name);
  std::replace(stored.begin(), stored.end(), ' ', '_');
  return stored;
}

}  // namespace qht
