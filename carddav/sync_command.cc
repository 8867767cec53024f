/*
 * Runs the carddav-sync command. It parses the words, makes sure a QCoreApplication exists, and
 * takes a password from the environment, the keyring or a prompt on the terminal without echo. It
 * then builds the request with a deletion question and runs SyncDatabaseFile, printing its summary
 * lines or the error. A password typed at the prompt goes into the keyring only after a sync that
 * succeeded.
 */
#include "carddav/sync_command.h"

#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "carddav/password_store.h"
#include "carddav/server_sync.h"

namespace qht {
namespace {

struct SyncCommandLine {
  std::vector<std::string> operands;
  std::string user, certificate;
  bool allow_deletions = false;
};

// Options may stand anywhere among the two operands; a repeated option keeps its last value, and
// any other word starting with two dashes is rejected.
std::optional<SyncCommandLine> Parse(const std::vector<std::string>& words, std::ostream& err) {
  SyncCommandLine line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--user" || word == "--accept-certificate") {
      if (i + 1 == words.size()) {
        err << "qhtable: " << word << " needs a value\n";
        return std::nullopt;
      }
      (word == "--user" ? line.user : line.certificate) = words[++i];
    } else if (word == "--allow-deletions") {
      line.allow_deletions = true;
    } else if (word.starts_with("--")) {
      err << "qhtable: unknown option " << word << '\n';
      return std::nullopt;
    } else {
      line.operands.push_back(word);
    }
  }
  if (line.operands.size() != 2 || line.user.empty()) {
    err << "qhtable: carddav-sync needs a database, a URL and --user NAME\nusage:\n" << kCardDavSyncUsage;
    return std::nullopt;
  }
  return line;
}

// A line typed on the terminal without echo.
std::optional<std::string> AskPassword(const std::string& prompt) {
  // Without a terminal there is nobody to ask, so no prompt is printed and the caller gets
  // nothing.
  if (!::isatty(STDIN_FILENO)) return std::nullopt;
  std::cerr << prompt << std::flush;
  termios saved{};
  // Where the terminal settings cannot be read, the line is still read, only with echo left on.
  const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  }
  std::string password;
  std::getline(std::cin, password);
  if (quiet) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::cerr << '\n';
  return password;
}

bool AskYes(const std::string& question) {
  if (!::isatty(STDIN_FILENO)) return false;
  std::cerr << question << " (i/n) " << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  // Only these exact answers count as yes; anything else, an empty line included, is no.
  return answer == "i" || answer == "I" || answer == "igen";
}

}  // namespace

int RunCardDavSync(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  const std::optional<SyncCommandLine> line = Parse(words, err);
  if (!line) return 2;
  const std::string& database = line->operands[0];
  const std::string& server = line->operands[1];
  // These are static because QCoreApplication requires argc and argv to stay valid for its whole
  // life.
  static int argc = 1;
  static char name[] = "qhtable";
  static char* argv[] = {name, nullptr};
  std::optional<QCoreApplication> application;
  // An application made here lives only until the function returns; one that already runs is
  // reused.
  if (QCoreApplication::instance() == nullptr) application.emplace(argc, argv);

  std::optional<std::string> password;
  bool typed = false;
  // The environment variable comes before the keyring, and typed stays false, so such a password
  // is never stored.
  if (const char* given = std::getenv("QHT_CARDDAV_PASSWORD")) password = given;
  if (!password) password = LookUpPassword(server, line->user);
  if (!password) {
    password = AskPassword("Jelszó (" + line->user + " @ " + server + "): ");
    typed = password.has_value();
  }
  if (!password) {
    err << "Nincs jelszó: adja meg a QHT_CARDDAV_PASSWORD változóban, a kulcstartóban, vagy futtassa terminálról.\n";
    return 1;
  }

  ServerSyncRequest request;
  request.account = {QUrl(QString::fromStdString(server)), QString::fromStdString(line->user),
                     QString::fromStdString(*password), QString::fromStdString(line->certificate)};
  // The callback captures line by reference and is only called inside SyncDatabaseFile below,
  // while line is alive.
  request.questions.allow_deletions = [&](int on_desk, int on_server) {
    if (line->allow_deletions) return true;
    const std::string question = "A szinkronizálás " + std::to_string(on_desk) + " névjegyet törölne a " +
                                 "nyilvántartásból és " + std::to_string(on_server) + " névjegyet a szerverről.";
    if (AskYes(question + " Folytatja?")) return true;
    err << question << " Ha ez a szándék, futtassa újra --allow-deletions kapcsolóval.\n";
    return false;
  };
  try {
    const ServerSyncResult result = SyncDatabaseFile(database, request);
    for (const std::string& text : SummaryLines(result.summary)) out << text << '\n';
    // A failed store is ignored, since the sync itself has already succeeded.
    if (typed) StorePassword(server, line->user, *password);
    return 0;
  } catch (const CertificateError& error) {
    err << error.what() << "\nHa megbízik benne, futtassa újra --accept-certificate "
        << error.fingerprint().toStdString() << " kapcsolóval.\n";
  } catch (const std::exception& error) {
    err << error.what() << '\n';
  }
  return 1;
}

}  // namespace qht
