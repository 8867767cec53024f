#pragma once
// Where the program keeps its files. A program that may write its own folder
// (the build folder, a copy on a stick) keeps everything beside its
// executable. An installed one keeps the database set, the work tables and the
// name days in $XDG_DATA_HOME/qht/ and QHT.ini in $XDG_CONFIG_HOME/qht/, and
// fills them from the data installed with it.
#include <string>
#include <string_view>
#include <vector>

namespace qht {

class FileSystem;

struct ProgramPlaces {
  // Each folder ends with its separator.
  std::string data_folder;      // the default database set, the name days, the work tables, the alarm
  std::string settings_folder;  // QHT.ini
  // Where the data folder's files come from; empty when everything stays beside the program.
  std::string delivered_folder;

  bool BesideProgram() const { return delivered_folder.empty(); }
  // Everything in the folder of the program.
  static ProgramPlaces Beside(const std::string& program_folder);
};

// What the choice depends on, read from the process by FactsOf.
struct PlaceFacts {
  std::string program_folder;  // ends with its separator
  bool program_folder_writable = false;
  bool installed_data_exists = false;  // InstalledDataFolder holds the delivered database
  // As the environment gives them; empty when unset.
  std::string home;
  std::string xdg_data_home;
  std::string xdg_config_home;
};

// The data installed with a program in `<prefix>/bin/`: `<prefix>/share/qht/`.
std::string InstalledDataFolder(std::string_view program_folder);

// A program with installed data lives in the user's folders even where it may
// write its own (run by root, or installed under a prefix in the home folder),
// so that nothing is written among the executables. A program folder that
// cannot be written gives its own files as the delivered data.
ProgramPlaces ChoosePlaces(const PlaceFacts& facts);

PlaceFacts FactsOf(const std::string& program_folder);

// The files the program comes with, by name: the default database set, the
// name days, the label work tables and the alarm sound.
const std::vector<std::string>& DeliveredFileNames();

struct PlaceProblem {
  std::string path;
  std::string error;
};

// Makes the settings and data folders (the user's alone, where this makes
// them) and copies into the data folder each delivered file it lacks. Empty
// when everything stays beside the program; else what could not be done.
std::vector<PlaceProblem> PrepareUserFolders(const ProgramPlaces& places, FileSystem& fs);

}  // namespace qht
