// Makes the table files that come with the program: the default database with
// its sample contact and side files, the name-day table and the label window's
// work tables.
//
//   make_delivered_data OUTPUT_FOLDER NEVNAPOK_TSV
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/data/delivered_data.h"
#include "tables/file_system.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "make_delivered_data: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '\0') return Fail("usage: make_delivered_data OUTPUT_FOLDER NEVNAPOK_TSV");
  std::string folder = argv[1];
  const std::string tsv_path = argv[2];
  if (folder.back() != '/') folder += '/';

  std::string tsv;
  const qht::FsStatus read = qht::FileSystem::Default()->ReadFile(tsv_path, &tsv);
  if (!read.ok()) return Fail("cannot read " + tsv_path + ": " + read.error);

  std::vector<qht::NameDay> name_days;
  try {
    name_days = qht::ParseNameDays(tsv);
  } catch (const std::exception& error) {
    return Fail(tsv_path + ", " + error.what());
  }
  try {
    qht::WriteDeliveredData(folder, name_days);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  return 0;
}
