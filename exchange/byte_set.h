#pragma once
// A few bytes looked for in a text through a table. std::string_view's
// find_first_of asks memchr over the set once for every byte of the text,
// which made it the largest single cost of reading a large address book.
#include <array>
#include <cstddef>
#include <string_view>

namespace qht {

class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (char c : bytes) in_[static_cast<unsigned char>(c)] = true;
  }

  // The position of the first byte of the set in `text` from `from` on; npos for none.
  constexpr std::size_t FindIn(std::string_view text, std::size_t from = 0) const {
    for (std::size_t i = from; i < text.size(); ++i)
      if (in_[static_cast<unsigned char>(text[i])]) return i;
    return std::string_view::npos;
  }

 private:
  std::array<bool, 256> in_{};
};

}  // namespace qht
