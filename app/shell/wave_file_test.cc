/*
 * Tests ParseWave on built file images, using three groups. A table of playable files gives the
 * format and samples expected from each. A table of refused files gives a piece of the expected
 * reason. Three fuzz tests feed truncations, randomly damaged copies and random chunk streams
 * through ExpectSound. ExpectSound asserts only that the result is either a reason or valid format
 * fields with samples lying in whole frames inside the input. The generators use fixed seeds, so
 * every run sees the same inputs.
 */
#include "app/shell/wave_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/shell/wave_bytes_for_test.h"

namespace qht {
namespace {

using test::Chunk;
using test::Data;
using test::FormatBody;
using test::PcmFormat;
using test::RiffFile;
using test::WithRiffSize;
using namespace std::string_literals;

// One playable file and what ParseWave should read from it; name also names the generated test.
struct PlayableCase {
  const char* name;
  std::string file;
  int channels;
  int sample_rate;
  int bits_per_sample;
  std::string samples;
};

// Test names in failure messages instead of byte dumps.
void PrintTo(const PlayableCase& c, std::ostream* out) { *out << c.name; }

class PlayableWaveTest : public testing::TestWithParam<PlayableCase> {};

TEST_P(PlayableWaveTest, GivesFormatAndWholeFrames) {
  const PlayableCase& c = GetParam();
  const WaveParseResult result = ParseWave(c.file);
  // An assertion, so the checks below never dereference an empty optional; the error text is
  // printed when it fails.
  ASSERT_TRUE(result.audio) << result.error;
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.audio->channels, c.channels);
  EXPECT_EQ(result.audio->sample_rate, c.sample_rate);
  EXPECT_EQ(result.audio->bits_per_sample, c.bits_per_sample);
  EXPECT_EQ(result.audio->samples, c.samples);
}

// Four bytes are two whole mono 16-bit frames, so the cases using them expect nothing trimmed.
const std::string kFourBytes = "\x01\x02\x03\x04";

// In LastPadByteMissing the full image is 12 + 24 + 12 = 48 bytes, the data chunk being 8 header
// bytes, 3 samples and 1 pad; keeping 47 drops only the pad, and the RIFF size becomes 47 - 8 =
// 39. In PartialFrameDropped, seven bytes of stereo 16-bit hold one whole four-byte frame.
// RiffSizeLongerThanFile claims 0xFFFFFFFF, which the parser clamps to the file's end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayableWaveTest,
    testing::Values(
        PlayableCase{"Mono16", RiffFile({PcmFormat(1, 22050, 16), Data(kFourBytes)}), 1, 22050, 16, kFourBytes},
        PlayableCase{"Stereo8", RiffFile({PcmFormat(2, 8000, 8), Data("abcdef")}), 2, 8000, 8, "abcdef"},
        PlayableCase{"DataBeforeFormat", RiffFile({Data(kFourBytes), PcmFormat(1, 44100, 16)}), 1, 44100, 16,
                     kFourBytes},
        PlayableCase{"UnknownOddChunkSkippedWithItsPad",
                     RiffFile({Chunk{"LIST", "abc"}, PcmFormat(1, 11025, 8), Chunk{"fact", "1234"}, Data("xyz")}), 1,
                     11025, 8, "xyz"},
        PlayableCase{"FormatWithExtensionBytes",
                     RiffFile({Chunk{"fmt ", FormatBody(1, 1, 22050, 16) + test::Le16(0)}, Data(kFourBytes)}), 1,
                     22050, 16, kFourBytes},
        PlayableCase{"PartialFrameDropped", RiffFile({PcmFormat(2, 22050, 16), Data("1234567")}), 2, 22050, 16,
                     "1234"},
        PlayableCase{"EmptyData", RiffFile({PcmFormat(1, 22050, 16), Data("")}), 1, 22050, 16, ""},
        // A second data chunk after the RIFF body is not part of the file.
        PlayableCase{"BytesAfterRiffBodyIgnored",
                     RiffFile({PcmFormat(1, 22050, 16), Data(kFourBytes)}) + "data" + test::Le32(2) + "zz", 1, 22050,
                     16, kFourBytes},
        PlayableCase{"LastPadByteMissing",
                     WithRiffSize(RiffFile({PcmFormat(1, 8000, 8), Data("xyz")}).substr(0, 12 + 24 + 8 + 3),
                                  4 + 24 + 8 + 3),
                     1, 8000, 8, "xyz"},
        PlayableCase{"RiffSizeLongerThanFile",
                     WithRiffSize(RiffFile({PcmFormat(1, 22050, 16), Data(kFourBytes)}), 0xFFFFFFFF), 1, 22050, 16,
                     kFourBytes}),
    [](const testing::TestParamInfo<PlayableCase>& info) { return info.param.name; });

// reason_part is matched as a substring, so the wording around it may change without breaking the
// test.
struct RejectedCase {
  const char* name;
  std::string file;
  std::string reason_part;
};

void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }

class RejectedWaveTest : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedWaveTest, SaysWhy) {
  const RejectedCase& c = GetParam();
  const WaveParseResult result = ParseWave(c.file);
  EXPECT_FALSE(result.audio);
  EXPECT_NE(result.error.find(c.reason_part), std::string::npos) << result.error;
}

// Unlike PcmFormat, this lets the encoding tag be anything, for files that must fail the format
// check.
Chunk FormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  return {"fmt ", FormatBody(tag, channels, rate, bits)};
}

// The "s" suffix keeps the four zero bytes; a plain literal would stop at its first NUL and give
// an empty data chunk.
std::string WithFormat(Chunk format) { return RiffFile({std::move(format), Data("\0\0\0\0"s)}); }

// ChunkPastEnd overwrites bytes 40 to 43 with 1000: the data chunk's size, after 12 header bytes,
// 24 of format chunk and the 4-byte "data" id. ShorterThanHeader is eleven bytes long, and
// FormatTooShort keeps 14 of the 16 format bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedWaveTest,
    testing::Values(
        RejectedCase{"Empty", "", "not a RIFF/WAVE"},
        RejectedCase{"ShorterThanHeader", "RIFF\x04\0\0\0WAV"s, "not a RIFF/WAVE"},
        RejectedCase{"BigEndianRifx", "RIFX" + RiffFile({PcmFormat(1, 8000, 8), Data("a")}).substr(4),
                     "not a RIFF/WAVE"},
        RejectedCase{"AviFile", "RIFF" + test::Le32(4) + "AVI ", "not a RIFF/WAVE"},
        RejectedCase{"RiffSizeTooSmall", WithRiffSize(WithFormat(PcmFormat(1, 8000, 8)), 3), "RIFF size"},
        RejectedCase{"NoFormat", RiffFile({Data("ab")}), "no \"fmt \""},
        RejectedCase{"NoData", RiffFile({PcmFormat(1, 8000, 8)}), "no \"data\""},
        RejectedCase{"FormatTooShort", WithFormat({"fmt ", FormatBody(1, 1, 8000, 8).substr(0, 14)}), "too short"},
        RejectedCase{"FloatSamples", WithFormat(FormatChunk(3, 1, 8000, 32)), "encoding 3"},
        RejectedCase{"Compressed", WithFormat(FormatChunk(2, 1, 8000, 4)), "encoding 2"},
        RejectedCase{"Extensible", WithFormat(FormatChunk(0xFFFE, 2, 44100, 16)), "encoding 65534"},
        RejectedCase{"NoChannels", WithFormat(FormatChunk(1, 0, 8000, 16)), "channel count 0"},
        RejectedCase{"ThreeChannels", WithFormat(FormatChunk(1, 3, 8000, 16)), "channel count 3"},
        RejectedCase{"TwentyFourBits", WithFormat(FormatChunk(1, 1, 8000, 24)), "24 bits"},
        RejectedCase{"ZeroRate", WithFormat(FormatChunk(1, 1, 0, 16)), "sample rate 0"},
        RejectedCase{"AbsurdRate", WithFormat(FormatChunk(1, 1, 0xFFFFFFFF, 16)), "sample rate"},
        RejectedCase{"BlockAlignMismatch",
                     WithFormat({"fmt ", FormatBody(1, 2, 8000, 16).replace(12, 2, test::Le16(2))}),
                     "block alignment 2"},
        RejectedCase{"ChunkPastEnd", RiffFile({PcmFormat(1, 8000, 8), Data("ab")}).replace(40, 4, test::Le32(1000)),
                     "past the end"},
        RejectedCase{"TwoFormats", RiffFile({PcmFormat(1, 8000, 8), PcmFormat(2, 8000, 8), Data("ab")}),
                     "more than one \"fmt \""},
        RejectedCase{"TwoDataChunks", RiffFile({PcmFormat(1, 8000, 8), Data("ab"), Data("cd")}),
                     "more than one \"data\""}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

// Whatever the bytes, the result is either a reason or samples that lie inside them in whole frames.
// The bytes are copied into a buffer of exactly their size, so that memory checkers catch any read past it.
void ExpectSound(std::string_view bytes) {
  const std::vector<char> exact(bytes.begin(), bytes.end());
  const std::string_view input(exact.data(), exact.size());
  const WaveParseResult result = ParseWave(input);
  if (!result.audio) {
    EXPECT_FALSE(result.error.empty());
    return;
  }
  const WaveAudio& audio = *result.audio;
  ASSERT_TRUE(audio.channels == 1 || audio.channels == 2);
  ASSERT_TRUE(audio.bits_per_sample == 8 || audio.bits_per_sample == 16);
  ASSERT_GT(audio.sample_rate, 0);
  // The two asserts above leave BytesPerFrame between 1 and 4, so this modulo cannot divide by
  // zero.
  ASSERT_EQ(audio.samples.size() % audio.BytesPerFrame(), 0u);
  if (!audio.samples.empty()) {
    // The view must lie inside the exact copy; an empty view may point anywhere, so it is skipped.
    ASSERT_GE(audio.samples.data(), input.data());
    ASSERT_LE(audio.samples.data() + audio.samples.size(), input.data() + input.size());
  }
}

// Built once: a LIST chunk before the format, then stereo 16-bit at 22050 Hz and six frames of
// tone. Damage can therefore land on an unknown chunk, the format or the samples. The LIST body
// has seven bytes, so a pad byte is present too.
const std::string& SampleFile() {
  static const std::string file =
      RiffFile({Chunk{"LIST", "INFOabc"}, PcmFormat(2, 22050, 16), Data(test::ToneSamples(6, 2))});
  return file;
}

TEST(WaveFuzzTest, EveryTruncationIsHandled) {
  const std::string& file = SampleFile();
  // Every prefix length from 0 to the full size, so each header, size field and body is cut at
  // every byte.
  for (std::size_t length = 0; length <= file.size(); ++length) ExpectSound(std::string_view(file).substr(0, length));
}

TEST(WaveFuzzTest, RandomlyDamagedFilesAreHandled) {
  // A fixed seed, so a failure repeats on every run.
  std::mt19937 random(20240611);
  const std::string& file = SampleFile();
  for (int round = 0; round < 20000; ++round) {
    std::string damaged = file;
    const int changes = 1 + static_cast<int>(random() % 4);
    // One to four random bytes are overwritten, then the next line cuts the copy to a random
    // length from 0 to its full size.
    for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
    damaged.resize(random() % (damaged.size() + 1));
    ExpectSound(damaged);
  }
}

TEST(WaveFuzzTest, RandomChunkStreamsAreHandled) {
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    // The RIFF size is random, so it may claim less, or far more, than the bytes that follow.
    std::string bytes = "RIFF" + test::Le32(static_cast<std::uint32_t>(random())) + "WAVE";
    const int chunks = static_cast<int>(random() % 5);
    for (int i = 0; i < chunks; ++i) {
      // The four zero bytes form an id no branch of the parser matches; append with a length keeps
      // them, where a plain append would stop at the first NUL.
      static const char* const kIds[] = {"fmt ", "data", "LIST", "\0\0\0\0"};
      bytes.append(kIds[random() % 4], 4);
      // One size in three is any 32-bit value, yet at most 24 body bytes are written, so large
      // sizes claim bodies the stream does not hold.
      const std::uint32_t size = random() % 3 == 0 ? static_cast<std::uint32_t>(random()) : random() % 24;
      bytes += test::Le32(size);
      for (std::uint32_t b = 0; b < std::min<std::uint32_t>(size, 24); ++b) bytes += static_cast<char>(random());
    }
    ExpectSound(bytes);
  }
}

}  // namespace
}  // namespace qht
