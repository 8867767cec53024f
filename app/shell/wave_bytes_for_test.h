#pragma once
// Builds RIFF/WAVE file images for tests, including deliberately broken ones.
#include <cstdint>
#include <string>
#include <vector>

namespace qht::test {

inline std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Le32(std::uint32_t value) {
  return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) + Le16(static_cast<std::uint16_t>(value >> 16));
}

struct Chunk {
  std::string id;
  std::string body;
};

inline std::string FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  const auto block_align = static_cast<std::uint16_t>(channels * bits / 8);
  return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block_align) + Le16(block_align) + Le16(bits);
}

inline Chunk PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  return {"fmt ", FormatBody(1, channels, rate, bits)};
}

inline Chunk Data(std::string samples) { return {"data", std::move(samples)}; }

// Odd bodies get their pad byte; the RIFF size covers everything written.
inline std::string RiffFile(const std::vector<Chunk>& chunks) {
  std::string body = "WAVE";
  for (const Chunk& chunk : chunks) {
    body += chunk.id + Le32(static_cast<std::uint32_t>(chunk.body.size())) + chunk.body;
    if (chunk.body.size() % 2 == 1) body += '\0';
  }
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

inline std::string WithRiffSize(std::string file, std::uint32_t riff_size) {
  file.replace(4, 4, Le32(riff_size));
  return file;
}

// A short 16-bit tone, so that a player has real samples to send.
inline std::string ToneSamples(std::size_t frames, int channels) {
  std::string samples;
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) samples += Le16(static_cast<std::uint16_t>((i % 32) * 256));
  return samples;
}

}  // namespace qht::test
