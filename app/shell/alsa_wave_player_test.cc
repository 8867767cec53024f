/*
 * Tests PlayWaveFile on ALSA's null device with wave files that the test helpers build in a
 * temporary folder. It checks that 16-bit stereo and 8-bit mono play to their end. It checks that
 * a missing path, a folder, a non-wave file and an empty file return false, and that an unknown
 * device returns false without writing to stderr.
 */
#include "app/shell/alsa_wave_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/shell/wave_bytes_for_test.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// ALSA's "null" device takes samples without sound hardware, so these tests run anywhere.
constexpr const char* kNullDevice = "null";

// test_folder_ is declared before folder_, so the folder exists before folder_ refers to its path.
class AlsaWavePlayerTest : public testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    // The temporary stream is flushed and closed at the end of this statement, before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  TestFolder test_folder_{"qht_player"};
  const fs::path& folder_ = test_folder_.path();
};

TEST_F(AlsaWavePlayerTest, PlaysSixteenBitStereoToTheEnd) {
  const std::string path = WriteFile(
      "tone.wav", test::RiffFile({test::PcmFormat(2, 22050, 16), test::Data(test::ToneSamples(2205, 2))}));
  EXPECT_TRUE(PlayWaveFile(path, kNullDevice));
}

TEST_F(AlsaWavePlayerTest, PlaysEightBitMono) {
  // 1103 mono frames at 11025 Hz last about 0.1 s. 0x80 is the midpoint of unsigned 8-bit samples,
  // the format OpenPcm picks for 8 bits.
  const std::string path =
      WriteFile("tone8.wav", test::RiffFile({test::PcmFormat(1, 11025, 8), test::Data(std::string(1103, '\x80'))}));
  EXPECT_TRUE(PlayWaveFile(path, kNullDevice));
}

TEST_F(AlsaWavePlayerTest, FailsSilentlyWithoutAPlayableFile) {
  EXPECT_FALSE(PlayWaveFile((folder_ / "missing.wav").string(), kNullDevice));
  // A folder is not a regular file, so it is refused before any parsing.
  EXPECT_FALSE(PlayWaveFile(folder_.string(), kNullDevice));
  EXPECT_FALSE(PlayWaveFile(WriteFile("text.wav", "not a wave file"), kNullDevice));
  EXPECT_FALSE(PlayWaveFile(WriteFile("empty.wav", ""), kNullDevice));
}

TEST_F(AlsaWavePlayerTest, FailsSilentlyWithoutTheDevice) {
  const std::string path =
      WriteFile("tone.wav", test::RiffFile({test::PcmFormat(1, 22050, 16), test::Data(test::ToneSamples(64, 1))}));
  // Captures stderr to show that ALSA's own error messages are suppressed.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(PlayWaveFile(path, "qht_no_such_device"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace qht
