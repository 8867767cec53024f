#pragma once
// Address books of shapes that damaged or unusual files take, made to a
// size: the linearity tests and the exchange benchmark read the same ones.
#include <string>
#include <string_view>

#include "tables/cp1250.h"

namespace qht::damaged_books {

inline std::string Repeated(std::string_view piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A 2.1 picture's head without its colon, followed by unindented base64 lines.
inline std::string Base64UnderHeadWithoutColon(int lines) {
  return "BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG\r\n" +
         Repeated(std::string(76, 'Q') + "\r\n", lines) + "END:VCARD\r\n";
}

// Quoted-printable soft line breaks behind a quote that hides the colon.
inline std::string SoftBreaksBehindUnbalancedQuote(int lines) {
  return "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;X-A=\"b;ENCODING=QUOTED-PRINTABLE:" +
         Repeated("=C3=A1rv=C3=ADzt=C5=B1r=C5=91 t=C3=BCk=C3=B6rf=C3=BAr=C3=B3g=C3=A9p=\r\n", lines) +
         "END:VCARD\r\n";
}

// One card of very many properties no field holds.
inline std::string ManyProperties(int lines) {
  return "BEGIN:VCARD\r\nFN:Sok Elek\r\n" + Repeated("X-A:b\r\n", lines) + "END:VCARD\r\n";
}

// A note of distinct letters that Windows-1250 lacks.
inline std::string DistinctForeignLetters(int letters) {
  std::string note;
  for (int i = 0; i < letters; ++i) AppendUtf8(note, static_cast<char32_t>(0x20000 + i));
  return "BEGIN:VCARD\r\nFN:Wang Li\r\nNOTE:" + note + "\r\nEND:VCARD\r\n";
}

// A CSV row of very many numbered phones, each with its type.
inline std::string NumberedPhoneColumns(int phones) {
  std::string header = "Name", row = "Kiss Anna";
  for (int i = 1; i <= phones; ++i) {
    header += ",Phone " + std::to_string(i) + " - Type,Phone " + std::to_string(i) + " - Value";
    row += ",Mobile,+36 30 " + std::to_string(i);
  }
  return header + "\r\n" + row + "\r\n";
}

// A CSV row of very many numbered addresses.
inline std::string NumberedAddressColumns(int addresses) {
  std::string header = "Name", row = "Kiss Anna";
  for (int i = 1; i <= addresses; ++i) {
    header += ",Address " + std::to_string(i) + " - City";
    row += ",Pécs";
  }
  return header + "\r\n" + row + "\r\n";
}

// A CSV row of very many cells the header does not name.
inline std::string CellsBeyondHeader(int cells) { return "Name\r\nKiss Anna" + Repeated(",x", cells) + "\r\n"; }

// Very many short CSV rows under a very long heading of no known meaning.
inline std::string RowsUnderLongHeading(int rows) {
  return "Name," + std::string(2000, 'h') + "\r\n" + Repeated("a,b\r\n", rows);
}

}  // namespace qht::damaged_books
