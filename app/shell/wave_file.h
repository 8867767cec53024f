#pragma once
// The contents of a RIFF/WAVE file with uncompressed PCM samples, the only
// kind the alarm player needs to understand.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qht {

struct WaveAudio {
  int channels = 0;         // 1 or 2
  int sample_rate = 0;      // frames per second
  int bits_per_sample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  // The interleaved sample bytes, trimmed to whole frames; points into the parsed bytes.
  std::string_view samples;

  int BytesPerFrame() const { return channels * bits_per_sample / 8; }
  std::size_t FrameCount() const { return samples.size() / BytesPerFrame(); }
};

struct WaveParseResult {
  std::optional<WaveAudio> audio;
  std::string error;  // why the bytes are not playable; empty when `audio` is set
};

// Chunks may come in any order; unknown chunks are skipped. Never reads
// outside `file_bytes`, whatever they hold.
WaveParseResult ParseWave(std::string_view file_bytes);

}  // namespace qht
