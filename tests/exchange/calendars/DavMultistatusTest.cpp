/*
 * Feeds WebDAV Multi-Status answers to the reader in one go and in pieces, and checks that both
 * ways give the same resources or the same refusal. The static read returns either the resources
 * or a fault sentence, which two helpers unpack. Reading in pieces means calling addData until the
 * bytes run out or it returns false, taking finished resources in between, and calling finish only
 * if nothing was refused. The first test covers a good answer, the second a table of bad ones with
 * the reason expected for each.
 */
#include "exchange/calendars/DavMultistatus.h"

#include <gtest/gtest.h>

namespace {

// The first resource has two propstat groups, one found and one with status 404, so the reader
// must hold a group's properties until it knows the status, which comes after them. The
// principal's href has blanks around it, which the test expects to be gone.
const QByteArray Collections = R"(<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <response><href>/alice/work/</href>
  <propstat><prop><resourcetype><collection/><C:calendar/></resourcetype><displayname>Work</displayname>
   <current-user-principal><href> /alice/ </href></current-user-principal></prop>
   <status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><C:calendar-color/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
 </response>
 <response><href>/alice/</href>
  <propstat><prop><resourcetype><collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat>
 </response>
</multistatus>
)";

// A fault is recorded as a non-fatal failure and gives an empty list, so the caller's own size
// check is what stops the test.
QList<DavResource> resourcesOf(const QByteArray &answer)
{
    std::variant<QList<DavResource>, QString> read = DavMultistatus::read(answer);
    if (const QString *fault = std::get_if<QString>(&read)) {
        ADD_FAILURE() << fault->toStdString();
        return {};
    }
    return std::get<QList<DavResource>>(read);
}

// An answer that was wrongly accepted gives an empty string, which contains none of the expected
// phrases, so the case fails.
QString faultOf(const QByteArray &answer)
{
    const std::variant<QList<DavResource>, QString> read = DavMultistatus::read(answer);
    const QString *fault = std::get_if<QString>(&read);
    return fault ? *fault : QString();
}

} // namespace

// Read whole or a byte at a time, as a slow server hands it over: the
// same resources, each handed over once its element has ended.
TEST(DavMultistatus, FoundPropertiesAreKeptByResourceHoweverTheAnswerArrives)
{
    const QList<DavResource> whole = resourcesOf(Collections);
    ASSERT_EQ(whole.size(), 2);
    const DavResource &work = whole.at(0);
    EXPECT_EQ(work.href, QStringLiteral("/alice/work/"));
    const DavProperty *type = work.property(QStringLiteral("DAV: resourcetype"));
    ASSERT_NE(type, nullptr);
    // Names are compared as namespace, space, local name; the C prefix of the answer is resolved
    // and does not appear.
    EXPECT_EQ(type->children, (QStringList{"DAV: collection", "urn:ietf:params:xml:ns:caldav calendar"}));
    EXPECT_EQ(work.property(QStringLiteral("DAV: displayname"))->text, QStringLiteral("Work"));
    EXPECT_EQ(work.property(QStringLiteral("DAV: current-user-principal"))->hrefs, QStringList{"/alice/"});
    // Not found on the server: not a property of the resource.
    EXPECT_EQ(work.property(QStringLiteral("urn:ietf:params:xml:ns:caldav calendar-color")), nullptr);

    DavMultistatus reader;
    QList<DavResource> arrived;
    // sizeof counts the closing NUL of the literal, hence the minus one: 12 - 1 = 11 characters,
    // so firstEnds is the offset just past the first end tag.
    const qsizetype firstEnds = Collections.indexOf("</response>") + qsizetype(sizeof("</response>")) - 1;
    for (qsizetype at = 0; at < Collections.size(); ++at) {
        ASSERT_TRUE(reader.addData(Collections.mid(at, 1))) << reader.fault().toStdString();
        // Taking resources after each byte and ending with two shows that a resource already taken
        // is not handed out again.
        arrived += reader.takeResources();
        if (at + 1 == firstEnds) {
            EXPECT_EQ(arrived.size(), 1) << "the first resource is handed over as its element ends";
        }
    }
    ASSERT_TRUE(reader.finish()) << reader.fault().toStdString();
    ASSERT_EQ(arrived.size(), 2);
    EXPECT_EQ(arrived.at(0).href, work.href);
    EXPECT_EQ(arrived.at(0).properties.size(), work.properties.size());
    EXPECT_EQ(arrived.at(1).href, QStringLiteral("/alice/"));
}

// What no answer may be is refused with a sentence that says so, as the
// piece that shows it arrives: a server nesting a million elements is
// refused at the thirty-third, without its millions of bytes being read,
// and a million hrefs are too large, not unreadable.
TEST(DavMultistatus, HostileOrBrokenAnswersAreRefusedWithTheirReason)
{
    const QByteArray response = "<response><href>/a/</href></response>";
    // The large cases go past their bounds by repetition: 1,000,000 hrefs against 100,000
    // resources, 1,000,000 elements against 10,000 in a property, and 2,000,001 against 2,000,000
    // in the whole answer.
    const struct
    {
        const char *name;
        QByteArray answer;
        const char *told;
        // True where a limit or the ban on document types refuses the answer, false where it is
        // broken, empty or of another kind.
        bool outOfBounds;
    } cases[] = {
        {"entities expanded by a parser that honours the document type",
         "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
         "<multistatus xmlns=\"DAV:\"><response><href>&b;</href></response></multistatus>",
         "document type declaration", true},
        {"an answer that breaks off", "<multistatus xmlns=\"DAV:\"><response><href>/a/</href></response>",
         "breaks off", false},
        {"mismatched elements", "<multistatus xmlns=\"DAV:\"><response><href>/a/</href></multistatus>",
         "not readable XML", false},
        {"no XML at all", "not xml at all", "not readable XML", false},
        {"an empty answer", "", "empty", false},
        {"a page of HTML", "<html><body>It works!</body></html>", "no WebDAV Multi-Status", false},
        {"text after the answer", "<multistatus xmlns=\"DAV:\"/><multistatus xmlns=\"DAV:\"/>", "goes on after its end",
         false},
        {"a million elements nested", "<multistatus xmlns=\"DAV:\">" + QByteArrayLiteral("<a>").repeated(1000000), "more than 32 deep",
         true},
        {"a million hrefs", "<multistatus xmlns=\"DAV:\">" + response.repeated(1000000) + "</multistatus>",
         "too large: it lists more than 100,000 resources", true},
        {"a million elements in one property",
         "<multistatus xmlns=\"DAV:\"><response><propstat><prop><displayname>" + QByteArrayLiteral("<a/>").repeated(1000000) +
             "</displayname></prop></propstat></response></multistatus>",
         "too large: a property holds more than 10,000 elements", true},
        {"a million hrefs in one property",
         "<multistatus xmlns=\"DAV:\"><response><propstat><prop><current-user-principal>" +
             QByteArrayLiteral("<href>/a/</href>").repeated(1000000) +
             "</current-user-principal></prop></propstat></response></multistatus>",
         "too large: a property holds more than 10,000 elements", true},
        {"millions of elements", "<multistatus xmlns=\"DAV:\">" + QByteArrayLiteral("<a/>").repeated(2000001) + "</multistatus>",
         "too large: it holds more than 2,000,000 elements", true},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        const QString fault = faultOf(example.answer);
        EXPECT_TRUE(fault.contains(QLatin1String(example.told))) << fault.toStdString();

        // Fed as a server sends it, the refusal comes with the piece that shows it.
        DavMultistatus reader;
        qsizetype fed = 0;
        constexpr qsizetype Piece = 16 * 1024;
        // The offset moves on only after a piece is accepted. The empty answer never enters the
        // loop.
        while (fed < example.answer.size() && reader.addData(example.answer.mid(fed, Piece)))
            fed += Piece;
        // An empty answer, or one that breaks off, shows its fault only at the end, so finish has
        // to report it. After a refusal by addData it is not called.
        if (reader.fault().isEmpty()) {
            EXPECT_FALSE(reader.finish());
        }
        // The sentence must be the same word for word, not merely contain the phrase, so the size
        // of the pieces cannot change what is told.
        EXPECT_EQ(reader.fault(), fault);
        EXPECT_EQ(reader.outOfBounds(), example.outOfBounds);
    }

    DavMultistatus deep;
    const QByteArray nested = "<multistatus xmlns=\"DAV:\">" + QByteArrayLiteral("<a>").repeated(1000000);
    qsizetype fed = 0;
    while (deep.addData(nested.mid(fed, 1024)))
        fed += 1024;
    // The root tag takes 26 bytes and each nested one 3, so the first 1024 bytes already hold over
    // 300 levels. That piece must be refused, which leaves fed at 0.
    EXPECT_LT(fed, 1024) << "read on past the nesting's bound";
}
