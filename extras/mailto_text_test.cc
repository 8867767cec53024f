/*
 * Checks MailtoText on each order of types the collector produces, on addresses that carry query
 * characters, and on code-page bytes, always comparing the whole text.
 */
#include "extras/mailto_text.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(MailtoTextTest, EveryShapeOfTheCollector) {
  struct Case {
    std::vector<CollectedAddress> entries;
    const char* text;
  };
  const Case cases[] = {
      {{}, "mailto:"},
      {{{'C', "c1"}, {'C', "c2"}}, "mailto:c1;c2"},
      {{{'C', "c1"}, {'M', "m1"}, {'M', "m2"}}, "mailto:c1?cc=m1;m2"},
      {{{'C', "c1"}, {'M', "m1"}, {'T', "t1"}, {'T', "t2"}}, "mailto:c1?cc=m1&bcc=t1;t2"},
      {{{'C', "c1"}, {'T', "t1"}}, "mailto:c1?bcc=t1"},
      {{{'M', "m1"}}, "mailto:?cc=m1"},
      {{{'T', "t1"}, {'T', "t2"}}, "mailto:?bcc=t1;t2"},
  };
  // A type absent from the list opens no part, so with no main address "?cc=" or "?bcc=" follows
  // "mailto:" directly.
  for (const Case& c : cases) EXPECT_EQ(MailtoText(c.entries), c.text);
}

TEST(MailtoTextTest, AnAddressCannotAddPartsOfItsOwn) {
  const std::vector<CollectedAddress> entries = {{'C', "kiss@pelda.hu?body=x"}, {'M', "a&bcc=b@x.hu#y%"}};
  // Every "?", "=", "&", "#" and "%" inside an address comes out percent-encoded, while the real
  // "?cc=" separator stays literal.
  EXPECT_EQ(MailtoText(entries), "mailto:kiss@pelda.hu%3Fbody%3Dx?cc=a%26bcc%3Db@x.hu%23y%25");
}

// Bytes above 0x7F are not in the encoded set, so they pass through unchanged.
TEST(MailtoTextTest, LettersOfTheCodePageStayForTheWindowToConvert) {
  EXPECT_EQ(MailtoText({{'C',
                         "\xE1rp\xE1"
                         "d@pelda.hu"}}),
            "mailto:\xE1rp\xE1"
            "d@pelda.hu");
}

}  // namespace
}  // namespace qht
