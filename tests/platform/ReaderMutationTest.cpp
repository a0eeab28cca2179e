/*
 * Runs damaged inputs through the readers for property lists, archives, string tables and dates,
 * and through the file name cleaner. Each test hands a good sample to an InputMutator, in four of
 * them together with awkward fragments, and checks a rule that must hold for whatever comes out.
 * An accepted property list or archive value also goes on to the writer, and an accepted date must
 * give back its input.
 */
#include "platform/archive/Archive.h"
#include "platform/files/SafeFileName.h"
#include "platform/plist/PropertyList.h"
#include "platform/strings/StringTable.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"
#include "support/InputMutator.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <gtest/gtest.h>

// Damaged copies of valid samples, fed to each reader: every one must end in
// a value or a clear error, never a crash, a hang or a runaway allocation.
namespace {

// Every round starts again from the untouched sample, so damage does not build up from one round
// to the next.
constexpr int Mutations = 3000;

// Mixes text that needs escaping, numbers, flags, bytes, a date and containers inside containers,
// so that damage can strike any of them. The length 4 keeps the blob from ending at its leading
// NUL.
QByteArray propertyListSample()
{
    const QVariantMap nested{{QStringLiteral("day"), qint64(17)}, {QStringLiteral("ratio"), 0.25}};
    const QVariantMap root{
        {QStringLiteral("name"), QStringLiteral("Year planner & <notes>")},
        {QStringLiteral("count"), qint64(2147483647)},
        {QStringLiteral("flags"), QVariantList{true, false, qint64(-3)}},
        {QStringLiteral("blob"), QByteArray("\x00\x01\xfe\xff", 4)},
        {QStringLiteral("when"), QDateTime(QDate(2008, 3, 5), QTime(10, 30), Qt::UTC)},
        {QStringLiteral("nested"), QVariantList{nested, QVariantList{nested}}},
    };
    return PropertyList::toXml(root);
}

QByteArray styledTextSample()
{
    AttributedString text(QStringLiteral("Choir practice"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(14);
    font.setBold(true);
    text.addAttribute(FontAttributeName, font, {0, 5});
    text.addAttribute(ForegroundColorAttributeName, QColor::fromHsvF(0.5, 0.2, 0.9), {6, 8});
    ParagraphStyle style;
    style.alignment = TextAlignment::Center;
    // {0, 14} spans all 14 characters of the text and overlaps the font and colour ranges, so some
    // stretches carry several attributes at once.
    text.addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), {0, 14});
    // The qint64 cast has to come before the shift, because 1 << 40 does not fit an int; the
    // result is 1099511627776.
    const QVariantMap value{
        {QStringLiteral("title"), QVariant::fromValue(text)},
        {QStringLiteral("day"), QVariant::fromValue(CalendarDate(2008, 2, 29, 23, 59, 59))},
        {QStringLiteral("order"), QVariant::fromValue(SortDescriptor{QStringLiteral("title"), false, SortComparator::Compare})},
        {QStringLiteral("numbers"), QVariantList{1, qint64(1) << 40, 2.5, QString(), QByteArray("x")}},
    };
    return Archive::encode(value).value();
}

// Builds long fragments: "<array>" taken 600 times is 4200 bytes of nesting that is never closed.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

TEST(ReaderMutationTest, PropertyListReaderAnswersAValueOrAnError)
{
    const QByteArray sample = propertyListSample();
    // The undamaged sample must read, or the rounds would test little beyond early refusal.
    ASSERT_TRUE(PropertyList::fromXml(sample));
    // 1e999 is beyond the range of a double, QTime does not accept second 60, @ is outside the
    // base64 alphabet, and the CDATA section is left open. The entity declaration and its use are
    // separate fragments, so that either may turn up alone.
    const QList<QByteArray> tokens{repeated("<array>", 600), repeated("<dict><key>k</key>", 600),
                                   "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">]>", "&a;", "<integer>",
                                   "</dict>", "<real>1e999</real>", "<date>9999-12-31T23:59:60Z</date>",
                                   "<data>@@@</data>", "<![CDATA[", "\xff\xfe"};
    InputMutator mutator(20080305);
    for (int i = 0; i < Mutations; ++i) {
        const QByteArray input = mutator.mutated(sample, tokens);
        PropertyListError error;
        const std::optional<QVariant> value = PropertyList::fromXml(input, &error);
        // A value read from damaged input goes on to the writer. The result is ignored: the writer
        // may refuse, but it must return.
        if (value)
            PropertyList::toXml(*value);
        else
            ASSERT_FALSE(error.message.isEmpty()) << "case " << i;
    }
}

TEST(ReaderMutationTest, ArchiveDecoderAnswersAValueOrAnError)
{
    const QByteArray sample = styledTextSample();
    ASSERT_TRUE(Archive::decode(sample));
    // Huge lengths, deep nesting, stray tags and unfinished items.
    const QList<QByteArray> tokens{QByteArray("\x9b\xff\xff\xff\xff\xff\xff\xff\xff", 9),
                                   QByteArray("\x7a\x7f\xff\xff\xff", 5), QByteArray("\xbb\x00\x00\x00\x01\x00\x00\x00\x00", 9),
                                   repeated("\x81", 3000), repeated("\xa1\x61k", 2000), QByteArray("\xda\x4f\x56\x00\x07", 5),
                                   QByteArray("\xc1\xfb\x7f\xf8\x00\x00\x00\x00\x00\x00", 10), "\x9f", "\xff", "\x1b"};
    InputMutator mutator(20080229);
    for (int i = 0; i < Mutations; ++i) {
        const QByteArray input = mutator.mutated(sample, tokens);
        ArchiveError error;
        const std::optional<QVariant> value = Archive::decode(input, &error);
        if (value)
            Archive::encode(*value);
        else
            ASSERT_FALSE(error.message.isEmpty()) << "case " << i;
    }
}

TEST(ReaderMutationTest, StringTableKeepsWhatItReadAndTellsWhereItStopped)
{
    // \U00d6ffnen stands for Öffnen: the escape takes four hex digits and has to stop there,
    // although the two letters after it are hex digits too.
    const QByteArray sample = "\xef\xbb\xbf/* Menu */\n\"Open\" = \"\\U00d6ffnen \\\"jetzt\\\"\";\n"
                              "// a comment\nplain_key = \"tab\\there\";\n\"Alone\";\n\"Line\" = \"a\\nb\";\n";
    QString error;
    ASSERT_EQ(StringTable::fromData(sample, &error).size(), 4) << error.toStdString();
    const QList<QByteArray> tokens{"/*", "\\U", "\\u12", "\"", "=", ";", "\xfe\xff", repeated("\"k\";", 500)};
    InputMutator mutator(1999);
    for (int i = 0; i < Mutations; ++i) {
        QString message;
        const StringTable table = StringTable::fromData(mutator.mutated(sample, tokens), &message);
        // A table comes back even when there is a message, so both are examined. An empty message
        // stands for input read without error.
        if (!message.isEmpty()) {
            ASSERT_TRUE(message.startsWith(QLatin1String("line ")) || message.startsWith(QLatin1String("the text")))
                << "case " << i << ": " << message.toStdString();
        }
        // Leaves room for the sample's 4 entries and the 500 repeats in the longest fragment,
        // while still catching runaway growth.
        ASSERT_LE(table.size(), 1000);
    }
}

TEST(ReaderMutationTest, DateStringsReadBackExactlyOrNotAtAll)
{
    InputMutator mutator(9999);
    const QByteArray sample = "200802292359";
    for (int i = 0; i < Mutations; ++i) {
        // Latin-1 maps each byte to one character, so damaged bytes reach the parsers one for one.
        const QString text = QString::fromLatin1(mutator.mutated(sample));
        const CalendarDate withTime = CalendarDate::dateWithNoTimeZoneString(text);
        if (!withTime.isNull()) {
            // Rules out lenient parsing: if February 30 rolled over into March, the description
            // would differ from the text.
            ASSERT_EQ(withTime.descriptionNoTimeZone(), text) << "case " << i;
        }
        const CalendarDate day = CalendarDate::dateWithDateOnlyString(text);
        if (!day.isNull()) {
            ASSERT_EQ(day.descriptionDateOnly(), text) << "case " << i;
        }
        const int number = int(mutator.below(0x7fffffff)) * (mutator.below(2) ? 1 : -1);
        const CalendarDate fromInt = CalendarDate::dateWithDateOnlyInt(number);
        // Both signs are tried, and a number accepted as a date must come back unchanged.
        if (!fromInt.isNull()) {
            ASSERT_EQ(fromInt.dateOnlyInt(), number) << "case " << i;
        }
    }
}

TEST(ReaderMutationTest, SafeFileNamesStayOneComponentInTheirFolder)
{
    InputMutator mutator(42);
    const QByteArray sample = "../Holiday photos/\xc3\xa9t\xc3\xa9 2008.png";
    const QList<QByteArray> tokens{"..", "/", "\\", "\x00", "\xe2\x80\xae", "\xf0\x9f\x98\x80", repeated(".", 300),
                                   repeated("\xc3\xa9", 150), "  "};
    for (int i = 0; i < Mutations; ++i) {
        const QString name = safeFileNameComponent(QString::fromUtf8(mutator.mutated(sample, tokens)), QStringLiteral("Picture"));
        ASSERT_FALSE(name.isEmpty());
        // Having no leading dot excludes the names . and .. as well as hidden files.
        ASSERT_FALSE(name.startsWith(u'.')) << name.toStdString();
        ASSERT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) << name.toStdString();
        // The limit counts UTF-8 bytes, not QChars: é is one QChar but two bytes.
        ASSERT_LE(name.toUtf8().size(), SafeFileNameMaxBytes);
        ASSERT_EQ(name, name.trimmed());
    }
}

} // namespace
