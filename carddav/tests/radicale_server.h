#pragma once
// Debian's radicale started for a test on 127.0.0.1 on a free port, with its
// own storage folder and users, and stopped with this object.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qht {

class RadicaleServer {
 public:
  struct Options {
    // Passing {} as Options keeps this single account, which is the one the tests type into the
    // account dialog.
    std::vector<std::pair<std::string, std::string>> users = {{"anna", "titok"}};
    // An empty certificate means plain HTTP for both Url and the config Start writes; the key is
    // only read when a certificate is given.
    std::string certificate, key;  // PEM files: HTTPS when given
  };

  // HTTPS with a certificate made for 127.0.0.1 and signed by itself, which no system store trusts.
  static Options SelfSigned(const std::filesystem::path& folder) {
    Options options;
    options.certificate = (folder / "cert.pem").string();
    options.key = (folder / "key.pem").string();
    // The key has no passphrase (-nodes), so radicale reads it unattended. The subjectAltName
    // matches the host Url uses, so a client can object only to the unknown issuer.
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                             "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + options.key +
                             "' -out '" + options.certificate + "' 2>/dev/null";
    // openssl's own messages are discarded, so failure shows only through the exit status.
    if (std::system(make.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
    return options;
  }

  // port_ is set in the initializer list, before the body runs, so Start can write it into the
  // config.
  RadicaleServer(const std::filesystem::path& folder, Options options)
      : folder_(folder), options_(std::move(options)), port_(FreePort()) {
    std::ofstream users(folder_ / "users");
    // One user:password line each, as the plain htpasswd setting in Start expects.
    for (const auto& [user, password] : options_.users) users << user << ':' << password << '\n';
    Start();
  }
  // Stop does nothing when no child runs, so destruction after an explicit Stop or a failed Start
  // sends no signal.
  ~RadicaleServer() { Stop(); }
  RadicaleServer(const RadicaleServer&) = delete;
  RadicaleServer& operator=(const RadicaleServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return std::string(options_.certificate.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) +
           path;
  }

  // An empty address book /user/name/ made in the storage folder, as radicale keeps one.
  std::string AddAddressBook(const std::string& user, const std::string& name) {
    const std::filesystem::path book = folder_ / "collections" / "collection-root" / user / name;
    std::filesystem::create_directories(book);
    // The tag marks the folder as an address book rather than a calendar.
    std::ofstream(book / ".Radicale.props") << R"({"tag": "VADDRESSBOOK", "D:displayname": ")" << name << R"("})";
    return Url("/" + user + "/" + name + "/");
  }

  void Start() {
    const std::filesystem::path config = folder_ / "config";
    // The temporary stream is closed at the end of this statement, so the config is on disk before
    // the fork. owner_only lets each user reach only their own collections.
    std::ofstream(config) << "[server]\nhosts = 127.0.0.1:" << port_ << "\n"
                          << (options_.certificate.empty() ? ""
                                                            : "ssl = True\ncertificate = " + options_.certificate +
                                                                  "\nkey = " + options_.key + "\n")
                          << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << (folder_ / "users").string()
                          << "\nhtpasswd_encryption = plain\n"
                          << "[storage]\nfilesystem_folder = " << (folder_ / "collections").string() << "\n"
                          << "[rights]\ntype = owner_only\n[logging]\nlevel = error\n";
    pid_ = ::fork();
    // The child sends both output streams to radicale.log, appended, so a restart keeps earlier
    // output; _exit(127) ends it without running the parent's cleanup when exec fails.
    if (pid_ == 0) {
      const std::string log = (folder_ / "radicale.log").string();
      std::freopen(log.c_str(), "a", stderr);
      std::freopen(log.c_str(), "a", stdout);
      ::execlp("radicale", "radicale", "--config", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // 200 attempts 50 ms apart wait about ten seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (Accepts()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The child is stopped before throwing, so a failed start leaves no process behind.
    Stop();
    throw std::runtime_error("radicale did not start; see " + (folder_ / "radicale.log").string());
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // Reset so a later Stop or the destructor does not signal a reaped pid.
    pid_ = -1;
  }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  // Binding to port 0 makes the kernel choose a port, read back through getsockname; the socket is
  // closed so radicale can bind it.
  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

  // A completed connect means radicale is listening; the socket is closed either way.
  bool Accepts() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port_);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
  }

  std::filesystem::path folder_;
  Options options_;
  int port_;
  // -1 whenever no child is running.
  pid_t pid_ = -1;
};

}  // namespace qht
