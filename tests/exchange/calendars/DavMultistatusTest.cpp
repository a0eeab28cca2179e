#include "exchange/calendars/DavMultistatus.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Collections = R"(<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <response><href>/alice/work/</href>
  <propstat><prop><resourcetype><collection/><C:calendar/></resourcetype><displayname>Work</displayname></prop>
   <status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><C:calendar-color/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
 </response>
 <response><href>/alice/</href>
  <propstat><prop><resourcetype><collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat>
 </response>
</multistatus>)";

} // namespace

TEST(DavMultistatus, FoundPropertiesAreKeptByResource)
{
    const std::optional<QList<DavResource>> read = DavMultistatus::read(Collections);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2);
    const DavResource &work = read->at(0);
    EXPECT_EQ(work.href, QStringLiteral("/alice/work/"));
    const DavProperty *type = work.property(QStringLiteral("DAV: resourcetype"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->children, (QStringList{"DAV: collection", "urn:ietf:params:xml:ns:caldav calendar"}));
    EXPECT_EQ(work.property(QStringLiteral("DAV: displayname"))->text, QStringLiteral("Work"));
    // Not found on the server: not a property of the resource.
    EXPECT_EQ(work.property(QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-color")), nullptr);
}

TEST(DavMultistatus, HostileOrBrokenAnswersAreRefused)
{
    const QByteArray answers[] = {
        // Entities expanded by a parser that honours the document type.
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
        "<multistatus xmlns=\"DAV:\"><response><href>&b;</href></response></multistatus>",
        "<multistatus xmlns=\"DAV:\"><response><href>/a/</href></multistatus>",
        "not xml at all",
    };
    for (const QByteArray &answer : answers) {
        SCOPED_TRACE(answer.left(40).constData());
        EXPECT_FALSE(DavMultistatus::read(answer).has_value());
    }
}
