/*
 * Checks that values survive a trip through PropertyList::toXml and fromXml with both content and
 * type intact. Documents written in other styles must be read as well, and broken ones must be
 * refused with a message and a line number. The writer in turn has to refuse values that could not
 * be read back, and a refused write must leave an earlier file in place.
 */
#include "platform/plist/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QByteArray wrapped(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A failed read goes on
// with a null QVariant, so the caller's comparisons fail instead of an empty optional being
// dereferenced.
QVariant plistRoundTrip(const QVariant &value)
{
    PropertyListError error;
    const QByteArray xml = PropertyList::toXml(value, &error);
    EXPECT_FALSE(xml.isEmpty()) << error.toString().toStdString();
    const std::optional<QVariant> read = PropertyList::fromXml(xml, &error);
    EXPECT_TRUE(read.has_value()) << error.toString().toStdString() << "\n" << xml.toStdString();
    return read.value_or(QVariant());
}

} // namespace

TEST(PropertyList, RoundTripKeepsEveryTypeApartAndNestingIntact)
{
    // Several entries guard against quiet losses: -9007199254740993 is one past -2^53 and would
    // change if it went through a double, the byte array needs its length of 10 because it starts
    // with NUL, and the carriage return survives XML line-end handling only if written as a
    // character reference.
    const QVariantMap value{
        {QStringLiteral("integer"), qint64(-9007199254740993)},
        {QStringLiteral("wholeReal"), 2.0},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("data"), QByteArray("\0\x01\xff binary", 10)},
        {QStringLiteral("emptyData"), QByteArray()},
        {QStringLiteral("date"), QDateTime(QDate(2007, 11, 20), QTime(8, 30, 5), Qt::UTC)},
        {QStringLiteral("dateWithMilliseconds"), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 250), Qt::UTC)},
        {QStringLiteral("text"), QStringLiteral("<a href=\"x\">&amp; 'é' ✓ 𝄞</a>\r\n\ttab  ")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("nested"),
         QVariantList{QVariantMap{{QStringLiteral("inner"), QVariantList{1, QStringLiteral("two"), 3.5}}},
                      QVariantList{}, QVariantMap{}}},
        {QStringLiteral("key with <special> & \"chars\""), qint64(7)},
    };

    const QVariant read = plistRoundTrip(value);
    const QVariantMap map = read.toMap();
    ASSERT_EQ(map.size(), value.size());
    // QVariant compares numbers by value across numeric types, so the loop below would accept an
    // integer 2 for the real 2.0. QDateTime equality likewise compares instants and not time
    // zones. Hence the separate checks of type and time spec.
    EXPECT_EQ(map.value("integer").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("wholeReal").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("real").toDouble(), 0.1);
    EXPECT_EQ(map.value("date").toDateTime().timeSpec(), Qt::UTC);
    const QVariantList inner = map.value("nested").toList().at(0).toMap().value("inner").toList();
    EXPECT_EQ(inner.at(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(inner.at(2).typeId(), QMetaType::Double);
    for (auto entry = value.cbegin(); entry != value.cend(); ++entry)
        EXPECT_EQ(map.value(entry.key()), entry.value()) << entry.key().toStdString();
}

TEST(PropertyList, WritesIndentedSortedKeysAndZoneFreeDates)
{
    // 12:00 at two hours ahead of UTC has to be written as 10:00 with a Z.
    const QDateTime localNoon(QDate(2020, 6, 1), QTime(12, 0), Qt::OffsetFromUTC, 2 * 3600);
    const QByteArray xml = PropertyList::toXml(QVariantMap{{"b", 1}, {"a", QVariantMap{{"d", localNoon}}}});
    EXPECT_LT(xml.indexOf("<key>a</key>"), xml.indexOf("<key>b</key>"));
    EXPECT_TRUE(xml.contains("\n\t\t<dict>\n\t\t\t<key>d</key>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<date>2020-06-01T10:00:00Z</date>"));
    EXPECT_TRUE(xml.contains("<plist version=\"1.0\">"));
}

TEST(PropertyList, RealsSpecialValuesAndIntegerBoundsSurvive)
{
    const QVariantList values{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              1e300, -0.0, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    const QVariantList read = plistRoundTrip(values).toList();
    ASSERT_EQ(read.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(read.at(i), values.at(i)) << i;
    // NaN is unequal to itself, so it cannot go through the comparison loop above.
    EXPECT_TRUE(std::isnan(plistRoundTrip(std::nan("")).toDouble()));
}

TEST(PropertyList, ReadsWhatOtherWritersProduce)
{
    // The hex integer has blanks around it, the base64 is split over indented lines, and the
    // DOCTYPE names an outside DTD without declaring entities. All of these must be accepted.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.invalid/plist.dtd\">\n"
                           "<plist version=\"1.0\"><!-- comment --><dict>\n"
                           "  <key>hex</key><integer> 0x1F </integer>\n"
                           "  <key>plus</key><integer>+5</integer>\n"
                           "  <key>exp</key><real>1.5e3</real>\n"
                           "  <key>data</key><data>\n    AAEC\n    /w==\n  </data>\n"
                           "  <key>unknownKey</key><string>kept</string>\n"
                           "  <key>escaped</key><string>&lt;&#x263A;&gt;</string>\n"
                           "</dict></plist>\n<!-- trailing comment -->\n";
    PropertyListError error;
    const std::optional<QVariant> read = PropertyList::fromXml(xml, &error);
    ASSERT_TRUE(read) << error.toString().toStdString();
    const QVariantMap map = read->toMap();
    EXPECT_EQ(map.value("hex"), QVariant(qint64(31)));
    EXPECT_EQ(map.value("plus"), QVariant(qint64(5)));
    EXPECT_EQ(map.value("exp"), QVariant(1500.0));
    // AAEC decodes to 00 01 02 and /w== to ff, once the line break and blanks between them are
    // skipped.
    EXPECT_EQ(map.value("data").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_EQ(map.value("unknownKey"), QVariant(QStringLiteral("kept")));
    EXPECT_EQ(map.value("escaped"), QVariant(QStringLiteral("<☺>")));
}

TEST(PropertyList, MalformedInputGivesAnErrorWithItsLine)
{
    const QByteArray deep = QByteArray("<array>").repeated(PropertyList::MaximumDepth + 1)
                            + QByteArray("</array>").repeated(PropertyList::MaximumDepth + 1);
    struct Case
    {
        const char *name;
        QByteArray xml;
        int line;
    };
    const Case cases[] = {
        {"empty input", "", 1},
        {"not a plist root", "<dict/>", 1},
        {"unclosed tag", wrapped("<dict>\n<key>a</key>\n<string>x</string>"), 6},
        {"unknown element", wrapped("<array>\n<thing/>\n</array>"), 4},
        {"key without value", wrapped("<dict>\n<key>a</key>\n</dict>"), 5},
        {"two keys in a row", wrapped("<dict>\n<key>a</key>\n<key>b</key><true/>\n</dict>"), 5},
        {"value without key", wrapped("<dict>\n<string>x</string>\n</dict>"), 4},
        {"duplicate key", wrapped("<dict><key>a</key><true/>\n<key>a</key><false/></dict>"), 4},
        {"bad integer", wrapped("<integer>12a</integer>"), 3},
        {"real as integer", wrapped("<integer>1.5</integer>"), 3},
        {"integer overflow", wrapped("<integer>9223372036854775808</integer>"), 3},
        {"bad real", wrapped("<real>one</real>"), 3},
        {"bad base64", wrapped("<data>!!!!</data>"), 3},
        {"bad date", wrapped("<date>2007-13-01T00:00:00Z</date>"), 3},
        {"date without zone", wrapped("<date>2007-01-01T00:00:00</date>"), 3},
        {"text in true", wrapped("<true>yes</true>"), 3},
        {"element in string", wrapped("<string>a<b/></string>"), 3},
        {"stray text", wrapped("<array>\nloose\n<true/></array>"), 5},
        {"two root values", wrapped("<true/>\n<false/>"), 4},
        {"no value", wrapped(""), 4},
        {"trailing garbage", wrapped("<true/>") + "\n<plist/>", 6},
        {"entity declaration",
         "<!DOCTYPE plist [<!ENTITY e \"boom\">]>\n<plist version=\"1.0\"><string>&e;</string></plist>", 1},
        {"undeclared entity", wrapped("<string>&nope;</string>"), 3},
        {"nesting too deep", wrapped(deep), 3},
    };
    for (const Case &c : cases) {
        // Made anew for each case, so nothing left by the previous one can satisfy the checks.
        PropertyListError error;
        EXPECT_FALSE(PropertyList::fromXml(c.xml, &error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.toString().toStdString();
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
    }
}

TEST(PropertyList, RefusesToWriteWhatCannotReadBack)
{
    // The empty list is one level and each round wraps another around it, which gives MaximumDepth
    // + 1 levels, the same depth the reader is tested to refuse.
    QVariant deep = QVariantList{};
    for (int i = 0; i < PropertyList::MaximumDepth; ++i)
        deep = QVariantList{deep};
    // XML 1.0 cannot hold U+0001 or U+0002, and the largest quint64 lies beyond the qint64 range
    // that integers are read into. Bad values also appear inside a list, a map and a key, because
    // one bad part must refuse the whole document.
    const QVariant cases[] = {
        QVariant(),
        QVariantMap{{"color", QVariant::fromValue(QPointF(1, 2))}},
        QVariantList{QStringLiteral("token\x01marker")},
        QVariantMap{{QStringLiteral("bad\x02key"), 1}},
        QVariant(std::numeric_limits<quint64>::max()),
        QDateTime(),
        deep,
    };
    for (const QVariant &value : cases) {
        PropertyListError error;
        EXPECT_TRUE(PropertyList::toXml(value, &error).isEmpty()) << value.typeName();
        EXPECT_FALSE(error.message.isEmpty());
    }
}

TEST(PropertyList, FilesAreWrittenAtomicallyAndReadBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.plist"));
    const QVariantMap settings{{QStringLiteral("version"), QStringLiteral("5.0.4")}, {QStringLiteral("count"), 3}};
    ASSERT_TRUE(PropertyList::writeFile(settings, path));
    EXPECT_EQ(PropertyList::readFile(path).value_or(QVariant()).toMap().value("count"), QVariant(qint64(3)));

    PropertyListError error;
    EXPECT_FALSE(PropertyList::writeFile(QVariant(), path, &error));
    EXPECT_TRUE(PropertyList::readFile(path).has_value()) << "a refused write must keep the old file";
    EXPECT_FALSE(PropertyList::readFile(folder.filePath(QStringLiteral("missing.plist")), &error));
    EXPECT_EQ(error.line, 0);
    EXPECT_TRUE(error.message.contains(QStringLiteral("missing.plist")));
}
