/*
 * Talks to one CardDAV address book through a QNetworkAccessManager and runs each request
 * synchronously in a local event loop. Every request goes through Send. Send applies the URL
 * rules, attaches Basic credentials, and decides on certificate errors, redirects and
 * authentication challenges. It counts traffic and turns transport failures, refused certificates
 * or redirects, and 401 into SyncError exceptions. Dav wraps Send for PROPFIND and REPORT and
 * parses a 207 multistatus. The sync methods build on Dav and resolve every href against the
 * current address book URL. FindAddressBooks discovers collections, and UseAddressBook then points
 * the client at one.
 */
#include "carddav/carddav_client.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>

namespace qht {
namespace {

// The local name of the resource type that marks an address book collection in a parsed response.
constexpr char kAddressBook[] = "addressbook";

std::string Utf8(const QString& text) { return text.toStdString(); }

// Always throws, so a caller can use it to end a branch that would otherwise have to return a
// value.
[[noreturn]] void Fail(SyncError::Kind kind, const QString& message) { throw SyncError(kind, Utf8(message)); }

// Status 0 means there was no HTTP status or the body could not be parsed. Any other status is put
// into the message. Both cases are reported as server errors.
[[noreturn]] void BadAnswer(int status) {
  Fail(SyncError::Kind::kServer, status == 0 ? QStringLiteral("A szerver válasza nem értelmezhető.")
                                             : QStringLiteral("A szerver hibás választ adott (HTTP %1).").arg(status));
}

[[noreturn]] void NotCardDav() {
  Fail(SyncError::Kind::kNotCardDav, QStringLiteral("Ezen a címen nincs CardDAV-címjegyzék."));
}

// Passes the stored ETag through unchanged as header bytes. No quotes are added, so the stored
// value must already be in header form.
QByteArray Quoted(const std::string& etag) { return QByteArray::fromStdString(etag); }

bool IsAddressBook(const DavResponse& response) {
  return response.resource_types.contains(QLatin1String(kAddressBook));
}

}  // namespace

bool IsAllowedServerUrl(const QUrl& url) {
  if (url.scheme() == u"https") return true;
  if (url.scheme() != u"http") return false;
  const QString host = url.host();
  return host == u"localhost" || QHostAddress(host).isLoopback();
}

CardDavClient::CardDavClient(ServerAccount account)
    : account_(std::move(account)), address_book_(account_.url), network_(std::make_unique<QNetworkAccessManager>()) {
  // With this policy Qt waits for redirectAllowed before it follows a redirect, which lets Send
  // check each target first.
  network_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

CardDavClient::~CardDavClient() = default;

// Invalid URLs, URLs with no host and non-HTTP schemes are rejected as not CardDAV before the
// security rule. The kInsecure error is therefore raised only for plain HTTP to another machine.
void CardDavClient::CheckAllowed(const QUrl& url) const {
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http"))
    Fail(SyncError::Kind::kNotCardDav, QStringLiteral("A szerver címe nem érvényes: %1").arg(url.toString()));
  if (!IsAllowedServerUrl(url))
    Fail(SyncError::Kind::kInsecure,
         QStringLiteral("Titkosítatlan (http://) kapcsolat csak a saját gépen futó szerverrel lehetséges; "
                        "adjon meg https:// címet."));
}

// Blocks until the reply finishes. The lambdas capture locals by reference. They can only run
// inside loop.exec(), before Send returns, and they use reply as their context object.
CardDavClient::Reply CardDavClient::Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                         const QList<QPair<QByteArray, QByteArray>>& headers) {
  CheckAllowed(url);
  QNetworkRequest request(url);
  request.setTransferTimeout(account_.timeout_ms);
  // Credentials go with every request up front, so a server using Basic auth needs no challenge
  // round trip. setRawHeader replaces a header of the same name, so a Content-Type passed in
  // headers, as PutCard passes one, overrides the XML default set below.
  request.setRawHeader("Authorization",
                       "Basic " + (account_.user + u':' + account_.password).toUtf8().toBase64());
  request.setRawHeader("User-Agent", "QHT-Hivotar");
  if (!body.isEmpty()) request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);

  QNetworkReply* reply = network_->sendCustomRequest(request, verb, body);
  // The count is taken as soon as the request is sent, so requests that fail later are counted
  // too.
  ++traffic_.requests;
  traffic_.bytes_sent += body.size();
  QString refused_certificate;
  bool asked_credentials = false;
  QUrl refused_redirect;
  // A certificate that fails system verification is accepted only when its SHA-256 matches the
  // stored fingerprint, compared as hex without regard to case. Otherwise the fingerprint is kept,
  // so the error thrown after the loop can offer it to the user.
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) {
    const QString fingerprint = QString::fromLatin1(
        reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex());
    if (!account_.trusted_certificate.isEmpty() &&
        fingerprint.compare(account_.trusted_certificate, Qt::CaseInsensitive) == 0)
      reply->ignoreSslErrors(errors);
    else
      refused_certificate = fingerprint;
  });
  // A redirect stays on the same host, so that the password goes nowhere else, and keeps the connection's rules.
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& location) {
    // location may be relative, so it is resolved against the request URL before the hosts are
    // compared.
    const QUrl target = url.resolved(location);
    // Besides requiring the same host and an allowed URL, this refuses a move from https to http,
    // even to a loopback host.
    if (target.host() == url.host() && IsAllowedServerUrl(target) &&
        !(url.scheme() == u"https" && target.scheme() != u"https")) {
      emit reply->redirectAllowed();
    } else {
      refused_redirect = target;
      // Aborting finishes the reply, which ends the loop; the refusal is reported after the loop.
      reply->abort();
    }
  });
  QObject::connect(network_.get(), &QNetworkAccessManager::authenticationRequired, reply,
                   [&](QNetworkReply* asking, QAuthenticator* authenticator) {
                     // The manager signals for all of its replies, so challenges for other replies
                     // are ignored. std::exchange offers the credentials only once, so rejected
                     // credentials end in a 401 rather than repeated asking.
                     if (asking != reply || std::exchange(asked_credentials, true)) return;
                     authenticator->setUser(account_.user);
                     authenticator->setPassword(account_.password);
                   });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The reply may already be finished by the time the connection is made, so the loop runs only if
  // it is not.
  if (!reply->isFinished()) loop.exec();

  Reply answer;
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.body = reply->readAll();
  answer.etag = reply->rawHeader("ETag");
  answer.url = reply->url();
  traffic_.bytes_received += answer.body.size();
  // The error is read before deleteLater. From then on the reply is only waiting to be freed by a
  // later event loop pass.
  const QNetworkReply::NetworkError error = reply->error();
  const QString error_text = reply->errorString();
  reply->deleteLater();

  // Order matters here. A refused certificate or a refused redirect also leaves status 0 together
  // with a network error, so both are checked before the general case of an unreachable server.
  if (!refused_certificate.isEmpty())
    throw CertificateError(Utf8(QStringLiteral("A szerver tanúsítványa nem ellenőrizhető, ezért a kapcsolat "
                                               "nem biztonságos. A tanúsítvány ujjlenyomata (SHA-256): %1")
                                    .arg(refused_certificate)),
                           refused_certificate);
  if (!refused_redirect.isEmpty())
    Fail(SyncError::Kind::kServer, QStringLiteral("A szerver más címre küldte tovább a kérést, ahová a jelszó "
                                                  "nem mehet: %1").arg(refused_redirect.toString()));
  if (answer.status == 0 && error != QNetworkReply::NoError)
    Fail(SyncError::Kind::kUnreachable, QStringLiteral("A szerver nem érhető el (%1).").arg(error_text));
  if (answer.status == 0) BadAnswer(0);
  // Other statuses, including other 4xx and 5xx, are returned for the caller to judge, since codes
  // such as 412 and 404 mean something there.
  if (answer.status == 401)
    Fail(SyncError::Kind::kCredentials, QStringLiteral("A szerver nem fogadta el a felhasználónevet vagy a jelszót."));
  return answer;
}

std::optional<Multistatus> CardDavClient::Dav(const QByteArray& verb, const QUrl& url, int depth,
                                              const QByteArray& body, int* status) {
  const Reply reply = Send(verb, url, body, {{"Depth", QByteArray::number(depth)}});
  // The HTTP code is stored even when there is no multistatus, so callers can tell a server fault
  // (5xx) from a missing feature.
  if (status != nullptr) *status = reply.status;
  if (reply.status != 207) return std::nullopt;
  std::optional<Multistatus> multistatus = ParseMultistatus(reply.body);
  // A 207 whose body is not a multistatus counts as a server error, not as an empty answer.
  if (!multistatus) BadAnswer(0);
  return multistatus;
}

std::optional<DavResponse> CardDavClient::PropfindSelf(const QUrl& url, const QByteArray& body) {
  std::optional<Multistatus> multistatus = Dav("PROPFIND", url, 0, body);
  // The first response of a Depth 0 answer describes the URL itself. An empty multistatus is
  // treated as no answer.
  if (!multistatus || multistatus->responses.empty()) return std::nullopt;
  return multistatus->responses.front();
}

QUrl CardDavClient::Resolved(const QString& href) const { return address_book_.resolved(QUrl(href)); }

std::vector<FoundAddressBook> CardDavClient::FindAddressBooks() {
  const QByteArray body =
      PropfindBody({"resourcetype", "displayname", "current-user-principal"}, /*with_carddav_home=*/true);
  std::optional<DavResponse> self = PropfindSelf(account_.url, body);
  // If the account URL is itself an address book, it is the only result and no further requests
  // are made.
  if (self && IsAddressBook(*self)) return {{account_.url, self->display_name}};
  QString principal = self ? self->principal : QString();
  QString home = self ? self->addressbook_home : QString();
  // The well-known URL is tried only when the account URL gave neither a principal nor a home. Its
  // absolute path replaces whatever path the account URL had.
  if (principal.isEmpty() && home.isEmpty()) {
    if (std::optional<DavResponse> known = PropfindSelf(account_.url.resolved(QUrl("/.well-known/carddav")), body)) {
      principal = known->principal;
      home = known->addressbook_home;
    }
  }
  // The principal is asked for its home only when no step so far found one.
  if (home.isEmpty() && !principal.isEmpty()) {
    if (std::optional<DavResponse> owner = PropfindSelf(account_.url.resolved(QUrl(principal)), body))
      home = owner->addressbook_home;
  }
  if (home.isEmpty()) NotCardDav();
  const QUrl home_url = account_.url.resolved(QUrl(home));
  // Depth 1 lists the home and its children. The home itself carries no addressbook type, so the
  // filter below keeps only the collections inside it.
  std::optional<Multistatus> listing = Dav("PROPFIND", home_url, 1, PropfindBody({"resourcetype", "displayname"}));
  std::vector<FoundAddressBook> found;
  if (listing)
    for (const DavResponse& response : listing->responses)
      if (IsAddressBook(response)) found.push_back({home_url.resolved(QUrl(response.href)), response.display_name});
  if (found.empty()) NotCardDav();
  return found;
}

CollectionStatus CardDavClient::Status() {
  int status = 0;
  // The ctag is asked for as well as the sync token. Either may be empty when the server does not
  // report it.
  std::optional<Multistatus> multistatus =
      Dav("PROPFIND", address_book_, 0, PropfindBody({"resourcetype", "sync-token"}, false, /*with_ctag=*/true), &status);
  if (!multistatus) {
    // A 5xx answer is a server fault. Any other answer that is not 207 means there is no address
    // book at this URL.
    if (status >= 500) BadAnswer(status);
    NotCardDav();
  }
  if (multistatus->responses.empty() || !IsAddressBook(multistatus->responses.front())) NotCardDav();
  const DavResponse& self = multistatus->responses.front();
  return {Utf8(self.sync_token), Utf8(self.ctag)};
}

std::optional<CollectionChanges> CardDavClient::ChangesSince(const std::string& sync_token) {
  int status = 0;
  std::optional<Multistatus> multistatus =
      Dav("REPORT", address_book_, 0, SyncCollectionBody(QString::fromStdString(sync_token)), &status);
  if (!multistatus) {
    // Like 4xx answers, 501 counts as the report being unavailable. nullopt lets the caller
    // proceed without the report.
    if (status >= 500 && status != 501) BadAnswer(status);
    return std::nullopt;  // no sync-collection here, or the token is no longer valid
  }
  CollectionChanges changes;
  changes.sync_token = Utf8(multistatus->sync_token);
  // The collection's own entry is recognised by its fully encoded path and skipped.
  const QString self = address_book_.path(QUrl::FullyEncoded);
  for (const DavResponse& response : multistatus->responses) {
    const std::string href = Utf8(Resolved(response.href).path(QUrl::FullyEncoded));
    if (Resolved(response.href).path(QUrl::FullyEncoded) == self) continue;
    // A 404 on the response itself marks a card removed since the token. Every other entry is a
    // change, listed with its new ETag.
    if (response.status == 404)
      changes.removed.push_back(href);
    else
      changes.changed.push_back({href, Utf8(response.etag)});
  }
  // An answer without a new token cannot advance the sync, so it counts as no usable report.
  if (changes.sync_token.empty()) return std::nullopt;
  return changes;
}

std::vector<CardVersion> CardDavClient::ListCards() {
  int status = 0;
  std::optional<Multistatus> multistatus =
      Dav("PROPFIND", address_book_, 1, PropfindBody({"resourcetype", "getetag"}), &status);
  // Unlike Status, this treats any answer other than 207 as fatal. Only entries that are not
  // collections and have status 200 count as cards, keyed by encoded path.
  if (!multistatus) BadAnswer(status);
  std::vector<CardVersion> cards;
  for (const DavResponse& response : multistatus->responses)
    if (!response.resource_types.contains(u"collection") && response.status == 200)
      cards.push_back({Utf8(Resolved(response.href).path(QUrl::FullyEncoded)), Utf8(response.etag)});
  return cards;
}

// Sends all hrefs as given in a single addressbook-multiget. Entries without status 200 or without
// card data are left out, so the result can be shorter than the request.
std::vector<ServerCard> CardDavClient::FetchCards(const std::vector<std::string>& hrefs) {
  QStringList list;
  for (const std::string& href : hrefs) list << QString::fromStdString(href);
  int status = 0;
  std::optional<Multistatus> multistatus = Dav("REPORT", address_book_, 1, MultigetBody(list), &status);
  if (!multistatus) BadAnswer(status);
  std::vector<ServerCard> cards;
  for (const DavResponse& response : multistatus->responses)
    if (response.status == 200 && !response.address_data.isEmpty())
      cards.push_back({Utf8(Resolved(response.href).path(QUrl::FullyEncoded)), Utf8(response.etag),
                       response.address_data.toStdString()});
  return cards;
}

// An empty if_match means create: If-None-Match: * makes the server refuse if the resource already
// exists. Otherwise If-Match makes it refuse if the card has changed. Either refusal is a 412,
// which returns a PutResult built from {} instead of {true, etag}. The etag is empty when the
// server sends none.
PutResult CardDavClient::PutCard(const std::string& href, const std::string& data, const std::string& if_match) {
  const QByteArray body = QByteArray::fromStdString(data);
  const Reply reply =
      Send("PUT", Resolved(QString::fromStdString(href)), body,
           {{"Content-Type", "text/vcard; charset=utf-8"},
            if_match.empty() ? QPair<QByteArray, QByteArray>{"If-None-Match", "*"}
                             : QPair<QByteArray, QByteArray>{"If-Match", Quoted(if_match)}});
  if (reply.status == 412) return {};
  if (reply.status < 200 || reply.status > 299) BadAnswer(reply.status);
  return {true, reply.etag.toStdString()};
}

// A 404 counts as success because the card is gone either way, and a 412 means the card changed
// since if_match. With an empty if_match the delete is unconditional.
bool CardDavClient::DeleteCard(const std::string& href, const std::string& if_match) {
  QList<QPair<QByteArray, QByteArray>> headers;
  if (!if_match.empty()) headers.append({"If-Match", Quoted(if_match)});
  const Reply reply = Send("DELETE", Resolved(QString::fromStdString(href)), {}, headers);
  if (reply.status == 412) return false;
  if (reply.status == 404 || (reply.status >= 200 && reply.status <= 299)) return true;
  BadAnswer(reply.status);
}

// The UID is percent-encoded so that spaces or '/' stay inside one path segment. For example, uid
// "a b" under /anna/k gives /anna/k/a%20b.vcf.
std::string CardDavClient::NewCardHref(const std::string& uid) {
  QString path = address_book_.path(QUrl::FullyEncoded);
  if (!path.endsWith(u'/')) path += u'/';
  return Utf8(path + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(uid))) + ".vcf");
}

}  // namespace qht
