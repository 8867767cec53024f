#pragma once
// Pictures carried inside address book files: base64 and the kinds of picture
// the photo window shows, told by their first bytes.
#include <optional>
#include <string>
#include <string_view>

namespace qht {

std::string EncodeBase64(std::string_view bytes);
// White space inside is skipped, and the padding may be missing or too long;
// nothing when another character is met or data follows the padding.
std::optional<std::string> DecodeBase64(std::string_view text);

// "image/jpeg", "image/png", "image/gif", "image/bmp", "image/x-icon",
// "image/wmf" or "image/emf" by the picture's first bytes; empty for anything else.
std::string PictureMediaType(std::string_view bytes);
// ".jpg" for "image/jpeg" …, the file name ending the photo window loads by.
std::string PictureExtension(std::string_view media_type);
// "JPEG" for "image/jpeg" …: vCard 3.0's TYPE of a photo.
std::string PictureTypeName(std::string_view media_type);

}  // namespace qht
