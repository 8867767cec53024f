/*
 * Checks ParseMultistatus on a sync-collection answer, a discovery answer and broken input.
 * Between them the answers cover a response whose second propstat is 404, a removed card carrying
 * its own status, prefixed and default namespaces, and an href inside a property the parser
 * ignores.
 */
#include "carddav/dav_xml.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

const QByteArray kSyncAnswer =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
    "<response><href>/anna/k/a.vcf</href><propstat><prop><getetag>\"e1\"</getetag>"
    "<C:address-data>BEGIN:VCARD\r\nFN:&#193;rp&#225;d\r\nEND:VCARD\r\n</C:address-data></prop>"
    "<status>HTTP/1.1 200 OK</status></propstat>"
    "<propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
    "<response><href>/anna/k/b.vcf</href><status>HTTP/1.1 404 Not Found</status></response>"
    "<sync-token>http://radicale.org/ns/sync/42</sync-token></multistatus>";

// The 404 displayname propstat must not clear anything. The address data comes back with LF
// because XML parsing normalises line ends, and the character references arrive as UTF-8 letters.
TEST(Multistatus, CardsTheirETagsRemovedOnesAndTheToken) {
  const std::optional<Multistatus> read = ParseMultistatus(kSyncAnswer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sync_token, "http://radicale.org/ns/sync/42");
  ASSERT_EQ(read->responses.size(), 2u);
  EXPECT_EQ(read->responses[0].href, "/anna/k/a.vcf");
  EXPECT_EQ(read->responses[0].status, 200);
  EXPECT_EQ(read->responses[0].etag, "\"e1\"");
  EXPECT_EQ(read->responses[0].address_data, QByteArray("BEGIN:VCARD\nFN:Árpád\nEND:VCARD\n"));
  EXPECT_EQ(read->responses[1].href, "/anna/k/b.vcf");
  // This response has no propstat, so the 404 directly inside it marks it as removed.
  EXPECT_EQ(read->responses[1].status, 404);
}

TEST(Multistatus, DiscoveryHrefsAndResourceTypes) {
  const std::optional<Multistatus> read = ParseMultistatus(
      "<d:multistatus xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/</d:href>"
      "<d:propstat><d:prop><d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>"
      "<d:current-user-principal><d:href>/anna/</d:href></d:current-user-principal>"
      "<card:addressbook-home-set><d:href>/anna/home/</d:href></card:addressbook-home-set>"
      "<d:owner><d:href>/valaki/</d:href></d:owner></d:prop>"
      "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->responses.size(), 1u);
  // The href inside owner must overwrite neither the response's href nor its principal.
  const DavResponse& self = read->responses[0];
  EXPECT_EQ(self.href, "/");
  // Resource types are kept as local names in document order, without their namespaces.
  EXPECT_EQ(self.resource_types, (QStringList{"collection", "addressbook"}));
  EXPECT_EQ(self.principal, "/anna/");
  EXPECT_EQ(self.addressbook_home, "/anna/home/");
}

TEST(Multistatus, MalformedOrCutOffOrOtherXmlIsNoAnswer) {
  // Half of the sync answer, an unclosed response, a root that is not DAV, a mismatched end tag
  // and an empty array must each give nothing.
  for (const QByteArray& bytes : {kSyncAnswer.left(kSyncAnswer.size() / 2), QByteArray("<multistatus xmlns=\"DAV:\"><response>"),
                                  QByteArray("<html><body>Not a WebDAV server</body></html>"),
                                  QByteArray("<multistatus xmlns=\"DAV:\"><response></multistatus>"), QByteArray()})
    EXPECT_FALSE(ParseMultistatus(bytes)) << bytes.toStdString();
}

}  // namespace
}  // namespace qht
