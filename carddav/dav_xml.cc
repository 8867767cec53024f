/*
 * Parses WebDAV multistatus answers with QXmlStreamReader into DavResponse records, and writes the
 * PROPFIND, sync-collection and addressbook-multiget bodies with QXmlStreamWriter. The parser
 * matches most elements by local name alone. For each response it keeps a stack of open elements
 * to know which parent an href or status belongs to, and merges each propstat into the response
 * when it closes. All request bodies share one prologue that declares the DAV, CardDAV and getctag
 * namespaces.
 */
#include "carddav/dav_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>

namespace qht {
namespace {

constexpr char kDav[] = "DAV:";
constexpr char kCardDav[] = "urn:ietf:params:xml:ns:carddav";
constexpr char kCalendarServer[] = "http://calendarserver.org/ns/";

// Takes the second word of a status line: "HTTP/1.1 404 Not Found" gives 404. With fewer than two
// words, or when that word is not a number, the result is 0.
int StatusCode(const QString& status_line) {
  const QStringList words = status_line.split(' ', Qt::SkipEmptyParts);
  return words.size() >= 2 ? words[1].toInt() : 0;
}

// The properties of a propstat whose status is not 200 are dropped. An empty text never overwrites
// a value from an earlier propstat, and resource types accumulate. props is reset in every case,
// ready for the next propstat.
void KeepProperties(DavResponse& response, DavResponse& props) {
  if (props.status == 200) {
    for (QString DavResponse::*text : {&DavResponse::etag, &DavResponse::display_name, &DavResponse::ctag,
                                       &DavResponse::sync_token, &DavResponse::principal,
                                       &DavResponse::addressbook_home})
      if (!(props.*text).isEmpty()) response.*text = props.*text;
    if (!props.address_data.isEmpty()) response.address_data = props.address_data;
    response.resource_types += props.resource_types;
  }
  props = DavResponse();
}

// Reads one <response> up to its end; properties of a propstat that is not 200 are left out.
void ReadResponse(QXmlStreamReader& xml, DavResponse& response) {
  // open holds only the nesting below <response>, so an end tag met while the stack is empty is
  // </response> itself.
  DavResponse props;
  QStringList open;  // the elements inside <response> being read
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      if (open.isEmpty()) return;
      if (open.takeLast() == u"propstat") KeepProperties(response, props);
      continue;
    }
    if (!xml.isStartElement()) continue;
    const QString name = xml.name().toString();
    const QString parent = open.isEmpty() ? QString() : open.last();
    // An href directly inside <response> names the resource. Inside current-user-principal or
    // addressbook-home-set it is that property's value. Others, such as the one in owner, are
    // ignored.
    if (name == u"href") {
      const QString href = xml.readElementText().trimmed();
      if (parent.isEmpty()) response.href = href;
      else if (parent == u"current-user-principal") props.principal = href;
      else if (parent == u"addressbook-home-set") props.addressbook_home = href;
    } else if (name == u"status") {
      // A status inside propstat judges that propstat's properties. One directly inside response,
      // as for removed cards in a sync report, belongs to the response.
      const int code = StatusCode(xml.readElementText());
      if (parent == u"propstat") props.status = code;
      else if (parent.isEmpty()) response.status = code;
    } else if (parent == u"resourcetype") {
      props.resource_types << name;
      xml.skipCurrentElement();
    } else if (name == u"getetag") {
      props.etag = xml.readElementText().trimmed();
    } else if (name == u"address-data" && xml.namespaceUri() == QLatin1String(kCardDav)) {
      props.address_data = xml.readElementText().toUtf8();
    } else if (name == u"displayname") {
      props.display_name = xml.readElementText().trimmed();
    } else if (name == u"getctag") {
      props.ctag = xml.readElementText().trimmed();
    } else if (name == u"sync-token") {
      props.sync_token = xml.readElementText().trimmed();
    } else {
      // A propstat starts out as 200, so one without a status keeps its properties. Any other
      // element, such as prop, is only pushed onto the stack.
      if (name == u"propstat") props.status = 200;
      open << name;
    }
  }
}

}  // namespace

std::optional<Multistatus> ParseMultistatus(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  Multistatus result;
  // The root element must be multistatus in the DAV: namespace. An HTML page or an empty body
  // gives nothing.
  if (!xml.readNextStartElement() || xml.name() != u"multistatus" || xml.namespaceUri() != QLatin1String(kDav))
    return std::nullopt;
  // readNextStartElement returns false at the end of multistatus or on an error. Unknown children
  // are skipped whole.
  while (xml.readNextStartElement()) {
    if (xml.name() == u"response") {
      DavResponse response;
      ReadResponse(xml, response);
      result.responses.push_back(std::move(response));
    } else if (xml.name() == u"sync-token") {
      result.sync_token = xml.readElementText().trimmed();
    } else {
      xml.skipCurrentElement();
    }
  }
  // A document that is cut off or badly formed is rejected, even if some responses were already
  // read.
  if (xml.hasError()) return std::nullopt;
  return result;
}

namespace {

// Declaring the prefixes before the first element puts them on the root element, so every element
// below can use d:, card: or cs:.
QByteArray Document(const std::function<void(QXmlStreamWriter&)>& body) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.writeStartDocument();
  xml.writeNamespace(kDav, "d");
  xml.writeNamespace(kCardDav, "card");
  xml.writeNamespace(kCalendarServer, "cs");
  body(xml);
  xml.writeEndDocument();
  return bytes;
}

}  // namespace

// For example, PropfindBody({"getetag"}, false, true) asks for d:getetag and cs:getctag in one
// prop.
QByteArray PropfindBody(const QStringList& dav_properties, bool with_carddav_home, bool with_ctag) {
  return Document([&](QXmlStreamWriter& xml) {
    xml.writeStartElement(kDav, "propfind");
    xml.writeStartElement(kDav, "prop");
    for (const QString& property : dav_properties) xml.writeEmptyElement(kDav, property);
    if (with_carddav_home) xml.writeEmptyElement(kCardDav, "addressbook-home-set");
    if (with_ctag) xml.writeEmptyElement(kCalendarServer, "getctag");
    xml.writeEndElement();
    xml.writeEndElement();
  });
}

// sync-level 1 limits the report to direct members of the collection, each with its ETag.
QByteArray SyncCollectionBody(const QString& sync_token) {
  return Document([&](QXmlStreamWriter& xml) {
    xml.writeStartElement(kDav, "sync-collection");
    xml.writeTextElement(kDav, "sync-token", sync_token);
    xml.writeTextElement(kDav, "sync-level", "1");
    xml.writeStartElement(kDav, "prop");
    xml.writeEmptyElement(kDav, "getetag");
    xml.writeEndElement();
    xml.writeEndElement();
  });
}

// Asks for the ETag and the card data of every href in a single request.
QByteArray MultigetBody(const QStringList& hrefs) {
  return Document([&](QXmlStreamWriter& xml) {
    xml.writeStartElement(kCardDav, "addressbook-multiget");
    xml.writeStartElement(kDav, "prop");
    xml.writeEmptyElement(kDav, "getetag");
    xml.writeEmptyElement(kCardDav, "address-data");
    xml.writeEndElement();
    for (const QString& href : hrefs) xml.writeTextElement(kDav, "href", href);
    xml.writeEndElement();
  });
}

}  // namespace qht
