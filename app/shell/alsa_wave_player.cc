#include "app/shell/alsa_wave_player.h"

#include <alsa/asoundlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/shell/wave_file.h"

namespace qht {
namespace {

constexpr unsigned kLatencyMicroseconds = 200000;
constexpr int kMostRecoveries = 8;

// ALSA prints its own diagnostics; the alarm stays silent when it cannot play.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Only regular files: a device or a pipe named as the alarm must not block or fill memory.
std::optional<std::string> ReadRegularFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  std::string bytes(size, '\0');
  std::ifstream file(path, std::ios::binary);
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

PcmHandle OpenPcm(const std::string& device, const WaveAudio& audio) {
  snd_pcm_t* raw = nullptr;
  if (snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  PcmHandle pcm(raw);
  const snd_pcm_format_t format = audio.bits_per_sample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  const int resample = 1;
  if (snd_pcm_set_params(raw, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(audio.channels),
                         static_cast<unsigned>(audio.sample_rate), resample, kLatencyMicroseconds) < 0)
    return nullptr;
  return pcm;
}

bool PlayToEnd(snd_pcm_t* pcm, const WaveAudio& audio) {
  const char* next = audio.samples.data();
  auto frames_left = static_cast<snd_pcm_uframes_t>(audio.FrameCount());
  int recoveries = 0;
  while (frames_left > 0) {
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, frames_left);
    if (written < 0) {
      // An underrun or a suspend can be recovered from, a few times; anything else ends the playing.
      if (++recoveries > kMostRecoveries || snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) return false;
      continue;
    }
    next += written * audio.BytesPerFrame();
    frames_left -= static_cast<snd_pcm_uframes_t>(written);
  }
  return snd_pcm_drain(pcm) >= 0;
}

}  // namespace

bool PlayWaveFile(const std::string& path, const std::string& device) {
  snd_lib_error_set_handler(IgnoreAlsaError);
  const std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) return false;
  const WaveParseResult parsed = ParseWave(*bytes);
  if (!parsed.audio) return false;
  const PcmHandle pcm = OpenPcm(device, *parsed.audio);
  return pcm && PlayToEnd(pcm.get(), *parsed.audio);
}

}  // namespace qht
