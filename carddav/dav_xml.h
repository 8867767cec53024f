#pragma once
// The WebDAV answers a CardDAV client reads (RFC 4918 multistatus, RFC 6352,
// RFC 6578) and the request bodies it sends.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qht {

struct DavResponse {
  QString href;
  int status = 200;          // of the response, or of the propstat that carried the properties
  QString etag;
  QByteArray address_data;   // the vCard, UTF-8
  QStringList resource_types;  // local names: "collection", "addressbook" …
  QString display_name;
  QString ctag;
  QString sync_token;
  QString principal;         // current-user-principal's href
  QString addressbook_home;  // addressbook-home-set's href
};

struct Multistatus {
  std::vector<DavResponse> responses;
  QString sync_token;  // of a sync-collection report
};

// Nothing when `xml` is not a well-formed multistatus.
std::optional<Multistatus> ParseMultistatus(const QByteArray& xml);

QByteArray PropfindBody(const QStringList& dav_properties, bool with_carddav_home = false, bool with_ctag = false);
QByteArray SyncCollectionBody(const QString& sync_token);
QByteArray MultigetBody(const QStringList& hrefs);

}  // namespace qht
