#pragma once
// Synchronous playback of a wave file through ALSA, for the reminder alarm.
#include <string>

namespace qht {

// Plays the PCM wave file at `path` on the ALSA PCM `device` and returns when
// it has been played to its end. Returns false, without printing anything,
// when the file is missing or not playable or the device cannot be opened or
// fails; the device is closed on every path.
bool PlayWaveFile(const std::string& path, const std::string& device = "default");

}  // namespace qht
