#pragma once
// An address book on a CardDAV server over Qt Network: discovery, the
// requests of a sync, and the rules of a safe connection. HTTPS is checked
// against the system's certificates; a certificate that does not verify is
// refused unless it is the very one the user accepted (its SHA-256 is
// remembered); plain HTTP goes only to this machine's own addresses. The
// password goes only with requests to the server the user named.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <memory>

#include "carddav/address_book_server.h"
#include "carddav/dav_xml.h"

namespace qht {

struct ServerAccount {
  QUrl url;  // the server's root or an address book
  QString user;
  QString password;
  QString trusted_certificate;  // SHA-256 of an accepted certificate, hexadecimal, or empty
  int timeout_ms = 60000;        // for one request
};

struct FoundAddressBook {
  QUrl url;
  QString name;
};

// What went over the wire, for the benchmark and for tests.
struct TrafficCount {
  int requests = 0;
  qint64 bytes_sent = 0;
  qint64 bytes_received = 0;
};

// Raised with Kind::kCertificate: the certificate's SHA-256, for the user to accept.
class CertificateError : public SyncError {
 public:
  CertificateError(const std::string& message, QString fingerprint)
      : SyncError(Kind::kCertificate, message), fingerprint_(std::move(fingerprint)) {}
  const QString& fingerprint() const { return fingerprint_; }

 private:
  QString fingerprint_;
};

class CardDavClient : public AddressBookServer {
 public:
  explicit CardDavClient(ServerAccount account);
  ~CardDavClient() override;

  // The address books at the account's URL: that one when it is one, else those
  // found through /.well-known/carddav, the principal and its address book home.
  std::vector<FoundAddressBook> FindAddressBooks();
  void UseAddressBook(const QUrl& address_book) { address_book_ = address_book; }
  const TrafficCount& Traffic() const { return traffic_; }

  CollectionStatus Status() override;
  std::optional<CollectionChanges> ChangesSince(const std::string& sync_token) override;
  std::vector<CardVersion> ListCards() override;
  std::vector<ServerCard> FetchCards(const std::vector<std::string>& hrefs) override;
  PutResult PutCard(const std::string& href, const std::string& data, const std::string& if_match) override;
  bool DeleteCard(const std::string& href, const std::string& if_match) override;
  std::string NewCardHref(const std::string& uid) override;

  struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray etag;
    QUrl url;  // after redirects
  };

 private:
  Reply Send(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
             const QList<QPair<QByteArray, QByteArray>>& headers = {});
  // The multistatus of a 207; nothing for another status.
  std::optional<Multistatus> Dav(const QByteArray& verb, const QUrl& url, int depth, const QByteArray& body,
                                 int* status = nullptr);
  std::optional<DavResponse> PropfindSelf(const QUrl& url, const QByteArray& body);
  void CheckAllowed(const QUrl& url) const;
  QUrl Resolved(const QString& href) const;

  ServerAccount account_;
  QUrl address_book_;
  std::unique_ptr<QNetworkAccessManager> network_;
  TrafficCount traffic_;
};

// Whether `url` may be used: HTTPS, or HTTP to a loopback address.
bool IsAllowedServerUrl(const QUrl& url);

}  // namespace qht
