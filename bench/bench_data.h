#pragma once
// What the benchmarks share: where their generated files go, and how they stop
// when a step fails (a figure measured over a failed step would mislead).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qht {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// $QHT_BENCH_DIR, else qht_bench_data in the working folder.
inline std::filesystem::path DataFolder() {
  const char* folder = std::getenv("QHT_BENCH_DIR");
  return folder && *folder ? std::filesystem::path(folder) : std::filesystem::current_path() / "qht_bench_data";
}

}  // namespace qht
