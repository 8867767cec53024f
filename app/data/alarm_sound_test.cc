/*
 * Checks the delivered alarm wave file: mono 16-bit at 22050 Hz, one to one and a half seconds
 * long, starting and ending near zero, with a peak between 30% and 90% of full scale. It also
 * checks that the file plays with the ALSA device name "null".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/shell/alsa_wave_player.h"
#include "app/shell/wave_file.h"

namespace qht {
namespace {

std::string ReadAlarmFile() {
  std::ifstream file(QHT_ALARM_WAV, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<int> Samples16(std::string_view bytes) {
  std::vector<int> samples;
  // Reads little-endian signed 16-bit samples and ignores a trailing odd byte; for example, the
  // bytes 0x00 0x80 give -32768.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  return samples;
}

TEST(AlarmSoundTest, IsAShortSoftChimeThatStartsAndEndsInSilence) {
  const std::string file = ReadAlarmFile();
  const WaveParseResult parsed = ParseWave(file);
  ASSERT_TRUE(parsed.audio) << parsed.error;
  const WaveAudio& audio = *parsed.audio;
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.sample_rate, 22050);
  EXPECT_EQ(audio.bits_per_sample, 16);
  const double seconds = static_cast<double>(audio.FrameCount()) / audio.sample_rate;
  EXPECT_GE(seconds, 1.0);
  EXPECT_LE(seconds, 1.5);

  const std::vector<int> samples = Samples16(audio.samples);
  ASSERT_FALSE(samples.empty());
  // A sound that starts or stops away from zero clicks.
  EXPECT_LE(std::abs(samples.front()), 64);
  EXPECT_LE(std::abs(samples.back()), 64);
  const int peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                              [](int a, int b) { return std::abs(a) < std::abs(b); }));
  // The limits use integer arithmetic: 32767*3/10 is 9830 and 32767*9/10 is 29490.
  EXPECT_GE(peak, 32767 * 3 / 10);  // clearly audible
  EXPECT_LE(peak, 32767 * 9 / 10);  // never clipped
}

TEST(AlarmSoundTest, PlaysThroughAlsa) { EXPECT_TRUE(PlayWaveFile(QHT_ALARM_WAV, "null")); }

}  // namespace
}  // namespace qht
