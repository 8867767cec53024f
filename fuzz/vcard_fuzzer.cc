// Feeds any bytes to the vCard and CSV readers. Every text of every card must
// be UTF-8 that the register's code page takes in; a card written as vCard 4.0
// and 3.0 must read back as one card that writes the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <vector>

#include "exchange/charsets.h"
#include "exchange/cp1250_fit.h"
#include "exchange/csv_cards.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

namespace qht {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "vcard fuzzer: %s\n", what.c_str());
  std::abort();
}

void CheckText(std::string_view text) {
  if (!IsUtf8(text)) Fail("a text that is not UTF-8");
  FitToCp1250(text);
}

void CheckCard(const AddressCard& card) {
  for (const CardField& field : kCardFields) CheckText(card.*field.text);
  for (const std::string& line : card.extra_lines) CheckText(line);
  for (VCardVersion version : {VCardVersion::k40, VCardVersion::k30}) {
    std::string written;
    AppendVCard(written, card, version);
    std::vector<AddressCard> read;
    ReadVCards(written, [&read](const AddressCard& again) { read.push_back(again); });
    if (read.size() != 1) Fail("a written card reads back as " + std::to_string(read.size()) + " cards:\n" + written);
    std::string rewritten;
    AppendVCard(rewritten, read[0], version);
    if (rewritten != written) Fail("a written card reads back otherwise:\n" + written + "\n" + rewritten);
  }
}

}  // namespace
}  // namespace qht

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qht::ReadVCards(bytes, qht::CheckCard);
  qht::ReadCsvCards(bytes, qht::CheckCard);
  return 0;
}
