/*
 * Checks a RIFF/WAVE image and finds its PCM format and sample bytes without copying them.
 * ParseWave checks the twelve-byte header and clamps the RIFF body to the bytes actually present.
 * It then walks the chunk headers, keeping the first "fmt " and "data" bodies it meets and
 * refusing a second of either. Only after the walk does ReadPcmFormat check the format body and
 * fill the format fields, and the data body is then cut to whole frames. Every failure returns an
 * empty audio with a reason. The samples view points into the caller's bytes, so those must
 * outlive it.
 */
#include "app/shell/wave_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace qht {
namespace {

constexpr std::uint16_t kPcmFormatTag = 1;
constexpr std::uint32_t kHighestSampleRate = 384000;
constexpr std::size_t kChunkHeaderSize = 8;
// The fields read below end at offset 16; a longer body, such as one with extension bytes after
// them, is accepted and its tail ignored.
constexpr std::size_t kPcmFormatSize = 16;

// Every caller has checked the length before reading. Each byte goes through uint8_t so that a
// negative char cannot spread set bits into the high byte.
std::uint16_t ReadLe16(std::string_view bytes, std::size_t pos) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[pos]) |
                                    static_cast<std::uint8_t>(bytes[pos + 1]) << 8);
}

std::uint32_t ReadLe32(std::string_view bytes, std::size_t pos) {
  return static_cast<std::uint32_t>(ReadLe16(bytes, pos)) | static_cast<std::uint32_t>(ReadLe16(bytes, pos + 2)) << 16;
}

WaveParseResult Fail(std::string reason) { return {std::nullopt, std::move(reason)}; }

// Fills the format fields of `audio` from a "fmt " chunk body, or says why it cannot be played.
std::string ReadPcmFormat(std::string_view body, WaveAudio& audio) {
  // Checked before any read, so the fixed offsets 0 to 15 below stay inside the body.
  if (body.size() < kPcmFormatSize) return "the \"fmt \" chunk is too short";
  const std::uint16_t tag = ReadLe16(body, 0);
  const std::uint16_t channels = ReadLe16(body, 2);
  const std::uint32_t rate = ReadLe32(body, 4);
  // The byte rate at offsets 8 to 11 is neither read nor checked.
  const std::uint16_t block_align = ReadLe16(body, 12);
  const std::uint16_t bits = ReadLe16(body, 14);
  // The checks run in this order, so a file with several faults reports only the first, the
  // encoding before the channel count.
  if (tag != kPcmFormatTag) return "unsupported sample encoding " + std::to_string(tag) + " (only PCM is played)";
  if (channels < 1 || channels > 2) return "unsupported channel count " + std::to_string(channels);
  if (bits != 8 && bits != 16) return "unsupported sample size of " + std::to_string(bits) + " bits";
  // The upper bound also keeps the cast to int below in range.
  if (rate < 1 || rate > kHighestSampleRate) return "unsupported sample rate " + std::to_string(rate);
  // For example, stereo 16-bit needs 2 * 16 / 8 = 4, so a format claiming 2 is refused.
  if (block_align != channels * bits / 8)
    return "block alignment " + std::to_string(block_align) + " does not match the channels and sample size";
  audio.channels = channels;
  audio.sample_rate = static_cast<int>(rate);
  audio.bits_per_sample = bits;
  return {};
}

}  // namespace

WaveParseResult ParseWave(std::string_view file_bytes) {
  // These twelve bytes are also what keeps the RIFF size read at offset 4 inside the input.
  if (file_bytes.size() < 12 || file_bytes.substr(0, 4) != "RIFF" || file_bytes.substr(8, 4) != "WAVE")
    return Fail("not a RIFF/WAVE file");
  const std::uint32_t riff_size = ReadLe32(file_bytes, 4);
  // A size under 4 could not even cover the "WAVE" tag it counts.
  if (riff_size < 4) return Fail("the RIFF size is too small");
  // Bytes after the RIFF body are ignored; a body claimed longer than the file ends with the file.
  const std::uint64_t riff_end = std::min<std::uint64_t>(file_bytes.size(), std::uint64_t{8} + riff_size);

  std::optional<std::string_view> format_body;
  std::optional<std::string_view> data_body;
  // 64-bit positions keep body_start + size + 1 from wrapping when a chunk claims a size near the
  // 32-bit limit.
  std::uint64_t pos = 12;
  // A trailing fragment shorter than a chunk header ends the walk quietly rather than failing.
  while (pos + kChunkHeaderSize <= riff_end) {
    const std::string_view id = file_bytes.substr(pos, 4);
    const std::uint32_t size = ReadLe32(file_bytes, pos + 4);
    const std::uint64_t body_start = pos + kChunkHeaderSize;
    // Written as a subtraction so that a huge size cannot overflow; body_start never passes
    // riff_end because the loop condition left room for the whole header.
    if (size > riff_end - body_start) return Fail("a chunk runs past the end of the file");
    const std::string_view body = file_bytes.substr(body_start, size);
    if (id == "fmt ") {
      if (format_body) return Fail("more than one \"fmt \" chunk");
      format_body = body;
    } else if (id == "data") {
      if (data_body) return Fail("more than one \"data\" chunk");
      data_body = body;
    }
    // Chunk bodies are padded to an even length; the pad byte of the last chunk may be missing.
    pos = body_start + size + (size & 1u);
  }
  if (!format_body) return Fail("no \"fmt \" chunk");
  if (!data_body) return Fail("no \"data\" chunk");

  WaveAudio audio;
  if (std::string reason = ReadPcmFormat(*format_body, audio); !reason.empty()) return Fail(std::move(reason));
  const std::size_t frame_size = audio.BytesPerFrame();
  // For example, 7 data bytes of stereo 16-bit (4-byte frames) keep 7 / 4 * 4 = 4 bytes.
  // frame_size is at least 1 because only 8 or 16 bits pass the format check.
  audio.samples = data_body->substr(0, data_body->size() / frame_size * frame_size);
  return {audio, {}};
}

}  // namespace qht
