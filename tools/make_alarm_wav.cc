// Writes the program's default alarm: a soft three-note chime, 22050 Hz,
// 16-bit mono PCM, as a RIFF/WAVE file at the path given as the argument.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kLengthSeconds = 1.3;
constexpr double kPeak = 0.55;  // of full scale: an alarm, not a siren
constexpr double kFadeInSeconds = 0.004;
constexpr double kFadeOutSeconds = 0.12;

struct Note {
  double start_seconds;
  double frequency;
};

// A rising major triad (G5, B5, D6), close together so that it rings as one chime.
constexpr Note kNotes[] = {{0.00, 783.99}, {0.16, 987.77}, {0.32, 1174.66}};

// A bell-like tone: the fundamental with two quieter partials that die away faster.
double ChimeSample(double frequency, double t) {
  const double two_pi_t = 2.0 * std::numbers::pi * t;
  return std::exp(-3.2 * t) * std::sin(two_pi_t * frequency) +
         0.30 * std::exp(-6.0 * t) * std::sin(two_pi_t * frequency * 2.0) +
         0.08 * std::exp(-9.0 * t) * std::sin(two_pi_t * frequency * 3.0);
}

// Every note starts and the whole sound ends with a short ramp, so no sample jumps.
double Ramp(double t, double length) { return t >= length ? 1.0 : t / length; }

std::vector<double> Synthesise() {
  const int count = static_cast<int>(kLengthSeconds * kSampleRate);
  std::vector<double> samples(count, 0.0);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    for (const Note& note : kNotes) {
      const double local = t - note.start_seconds;
      if (local >= 0.0) samples[i] += Ramp(local, kFadeInSeconds) * ChimeSample(note.frequency, local);
    }
    samples[i] *= Ramp(kLengthSeconds - t, kFadeOutSeconds);
  }
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  for (double& s : samples) s *= kPeak / loudest;
  return samples;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string EncodeWave(const std::vector<double>& samples) {
  constexpr int kChannels = 1;
  constexpr int kBytesPerSample = 2;
  const auto data_size = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::string out = "RIFF";
  PutLittleEndian(out, 4 + (8 + 16) + (8 + data_size), 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, kChannels, 2);
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * kChannels * kBytesPerSample, 4);
  PutLittleEndian(out, kChannels * kBytesPerSample, 2);
  PutLittleEndian(out, 8 * kBytesPerSample, 2);
  out += "data";
  PutLittleEndian(out, data_size, 4);
  for (double s : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
    return 2;
  }
  const std::string wave = EncodeWave(Synthesise());
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(wave.data(), static_cast<std::streamsize>(wave.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
