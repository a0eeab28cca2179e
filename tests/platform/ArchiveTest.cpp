#include "platform/archive/Archive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/text/TextConstants.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

namespace {

// An attachment kind of the tests' own, holding one note.
class NoteAttachment : public TextAttachment
{
public:
    explicit NoteAttachment(const QString &note) : note(note) {}
    QString kindName() const override { return QStringLiteral("test.note"); }
    QVariantMap archivedProperties() const override { return {{QStringLiteral("note"), note}}; }
    QSizeF cellSize(const QFont &) const override { return {10, 10}; }
    QString note;
};

void registerNoteKind()
{
    TextAttachmentKinds::registerKind(QStringLiteral("test.note"), [](const QVariantMap &properties, QString *error) {
        if (properties.value(QStringLiteral("note")).typeId() != QMetaType::QString) {
            *error = QStringLiteral("a note needs its text");
            return TextAttachmentPointer();
        }
        return TextAttachmentPointer(std::make_shared<NoteAttachment>(properties.value(QStringLiteral("note")).toString()));
    });
}

QVariant roundTrip(const QVariant &value)
{
    ArchiveError error;
    const auto data = Archive::encode(value, &error);
    EXPECT_TRUE(data) << error.message.toStdString();
    const auto decoded = Archive::decode(data.value_or(QByteArray()), &error);
    EXPECT_TRUE(decoded) << error.message.toStdString();
    return decoded.value_or(QVariant());
}

QString decodeError(const QByteArray &data, const ArchiveLimits &limits = {})
{
    ArchiveError error;
    const auto decoded = Archive::decode(data, &error, limits);
    EXPECT_FALSE(decoded) << "decoded to a " << (decoded ? decoded->typeName() : "");
    EXPECT_FALSE(error.message.isEmpty());
    return error.message;
}

QByteArray envelope(const QCborValue &root, qint64 version = Archive::CurrentVersion)
{
    QCborMap map;
    map.insert(QStringLiteral("format"), QStringLiteral("OrvaneArchive"));
    map.insert(QStringLiteral("version"), version);
    map.insert(QStringLiteral("root"), root);
    return QCborValue(map).toCbor();
}

QCborValue tagged(quint64 tag, const QCborMap &content)
{
    return QCborValue(QCborTag(tag), content);
}

AttributedString styledTextWithNote()
{
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    AttributedString text(QStringLiteral("Title "), {{FontAttributeName, font}, {ForegroundColorAttributeName, QColor(200, 10, 30, 128)}});
    text.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<NoteAttachment>(QStringLiteral("month")))));
    text.appendString(QStringLiteral(" end"));
    text.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Center, LineBreakMode::TruncatingTail}),
                      ParagraphStyleAttributeName);
    text.addAttribute(UnderlineStyleAttributeName, 1, {0, 2});
    return text;
}

} // namespace

TEST(Archive, PlainValuesRoundTripWithTheirTypes)
{
    const QList<QVariant> values{
        QVariant(), true, false, 0, -17, qlonglong(1) << 40, 2.0, -0.25, QStringLiteral("Grüße"), QString(),
        QByteArray("\x00\x01\xff", 3), QByteArray(),
    };
    for (const QVariant &value : values) {
        const QVariant decoded = roundTrip(value);
        EXPECT_EQ(decoded, value) << value.typeName();
        EXPECT_EQ(decoded.typeId() == QMetaType::Double, value.typeId() == QMetaType::Double) << "integer/real kept apart: " << value.typeName();
    }
    EXPECT_EQ(roundTrip(2.0).typeId(), QMetaType::Double);
    EXPECT_EQ(roundTrip(2).typeId(), QMetaType::Int);
}

TEST(Archive, ColoursFontsAndSortDescriptorsReadBackEqual)
{
    QFont pixelFont(QStringLiteral("DejaVu Sans Mono"));
    pixelFont.setPixelSize(17);
    pixelFont.setItalic(true);
    pixelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    pixelFont.setStyleHint(QFont::TypeWriter);
    pixelFont.setUnderline(true);
    QFont pointFont(QStringLiteral("DejaVu Sans"), 11);
    pointFont.setWeight(QFont::DemiBold);
    pointFont.setStretch(QFont::Condensed);
    pointFont.setCapitalization(QFont::SmallCaps);

    const QList<QVariant> values{
        QColor(10, 20, 30), QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f), QColor::fromHsvF(0.5f, 0.25f, 1, 0.5f),
        QColor::fromHsv(-1, 0, 128), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f), QColor::fromHslF(0.9f, 0.1f, 0.2f),
        QColor::fromRgbF(1.5f, -0.5f, 0.25f), QColor(QColor::ExtendedRgb),
        QFont(), pointFont, pixelFont,
        QVariant::fromValue(SortDescriptor{QStringLiteral("title"), true, SortComparator::CaseInsensitiveNumericCompare}),
        QVariant::fromValue(SortDescriptor{QStringLiteral("startDate"), false}),
        QVariant::fromValue(ParagraphStyle{TextAlignment::Justified, LineBreakMode::CharWrapping}),
        QVariant::fromValue(CalendarDate(2024, 2, 29, 23, 59, 58)), QVariant::fromValue(CalendarDate(1, 1, 1)),
    };
    for (const QVariant &value : values) {
        const QVariant decoded = roundTrip(value);
        EXPECT_EQ(decoded.typeId(), value.typeId()) << value.typeName();
        EXPECT_EQ(decoded, value) << value.typeName() << " " << value.toString().toStdString();
        if (value.typeId() == QMetaType::QColor) {
            EXPECT_EQ(decoded.value<QColor>().spec(), value.value<QColor>().spec());
        }
    }
    EXPECT_FALSE(Archive::encode(QColor())) << "an invalid colour has no archived form";
}

TEST(Archive, AttributedStringsKeepRunsAndRebuildAttachmentsThroughTheirKind)
{
    registerNoteKind();
    const AttributedString text = styledTextWithNote();
    const auto decoded = roundTrip(QVariant::fromValue(text)).value<AttributedString>();
    EXPECT_EQ(decoded.string(), text.string());
    ASSERT_EQ(decoded.runs().size(), text.runs().size());
    for (int i = 0; i < text.runs().size(); ++i) {
        auto expected = text.runs()[i].attributes;
        auto actual = decoded.runs()[i].attributes;
        const auto attachment = actual.take(AttachmentAttributeName).value<TextAttachmentPointer>();
        if (expected.take(AttachmentAttributeName).isValid()) {
            ASSERT_TRUE(std::dynamic_pointer_cast<NoteAttachment>(attachment));
            EXPECT_EQ(std::dynamic_pointer_cast<NoteAttachment>(attachment)->note, QStringLiteral("month"));
        }
        EXPECT_EQ(actual, expected) << "run " << i;
        EXPECT_EQ(decoded.runs()[i].length, text.runs()[i].length);
    }
    EXPECT_EQ(roundTrip(QVariant::fromValue(AttributedString())).value<AttributedString>(), AttributedString());
}

TEST(Archive, NestedCollectionsRoundTripAndEqualDictionariesGiveEqualBytes)
{
    QVariantMap first;
    first.insert(QStringLiteral("zeta"), QVariantList{1, 2.5, QStringLiteral("x"), QVariantMap{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QColor(Qt::red)}}});
    first.insert(QStringLiteral("a"), QVariant::fromValue(SortDescriptor{QStringLiteral("title")}));
    first.insert(QStringLiteral("ab"), QVariant());
    QVariantHash second;
    second.insert(QStringLiteral("ab"), QVariant());
    second.insert(QStringLiteral("a"), QVariant::fromValue(SortDescriptor{QStringLiteral("title")}));
    second.insert(QStringLiteral("zeta"), first.value(QStringLiteral("zeta")));

    EXPECT_EQ(roundTrip(first), first);
    EXPECT_EQ(Archive::encode(first), Archive::encode(second));
    EXPECT_EQ(Archive::encode(QVariant::fromValue(styledTextWithNote())), Archive::encode(QVariant::fromValue(styledTextWithNote())));
    EXPECT_EQ(roundTrip(QStringList{QStringLiteral("a"), QStringLiteral("b")}), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(Archive, ValuesWithoutAnArchivedFormAreNotEncoded)
{
    struct Unarchivable { int x; };
    QVariant deep = 1;
    for (int i = 0; i < 70; ++i)
        deep = QVariantList{deep};
    AttributedString unknownAttachment = AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<NoteAttachment>(QStringLiteral("x"))));
    const struct { const char *name; QVariant value; } cases[] = {
        {"unsupported type", QVariant::fromValue(QSizeF(1, 2))},
        {"nested too deep", deep},
        {"empty attachment", QVariant::fromValue(TextAttachmentPointer())},
        {"null date", QVariant::fromValue(CalendarDate())},
        {"unsigned beyond 64-bit signed", QVariant::fromValue(~quint64(0))},
    };
    for (const auto &c : cases) {
        ArchiveError error;
        EXPECT_FALSE(Archive::encode(c.value, &error)) << c.name;
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
    }
}

TEST(Archive, MalformedInputIsRejectedWithAMessage)
{
    const QByteArray good = *Archive::encode(QVariantMap{{QStringLiteral("k"), QColor(Qt::red)}});
    EXPECT_TRUE(Archive::decode(good));

    // Wrapped one append at a time: a braced QCborArray{deep} may copy instead
    // of nest, as some compilers read it.
    QCborArray deep{1};
    for (int i = 0; i < 70; ++i) {
        QCborArray wrapper;
        wrapper.append(deep);
        deep = wrapper;
    }
    int depth = 0;
    for (QCborValue level(deep); level.isArray(); level = level.toArray().first())
        ++depth;
    ASSERT_EQ(depth, 71);
    QCborMap wrongComponent{{QStringLiteral("model"), QStringLiteral("rgb")},
                            {QStringLiteral("components"), QCborArray{0.5, QStringLiteral("red"), 0.5}},
                            {QStringLiteral("alpha"), 1.0}};
    QCborMap outOfRange{{QStringLiteral("model"), QStringLiteral("rgb")},
                        {QStringLiteral("components"), QCborArray{0.5, 2.0, 0.5}},
                        {QStringLiteral("alpha"), 1.0}};
    QCborMap fontWithExtraField{{QStringLiteral("pointSize"), 12.0}, {QStringLiteral("shadow"), true}};
    QCborMap shortRuns{{QStringLiteral("string"), QStringLiteral("abc")},
                       {QStringLiteral("runs"), QCborArray{QCborMap{{QStringLiteral("length"), 2}, {QStringLiteral("attributes"), QCborMap()}}}}};
    QCborMap wrongAttributeType{{QStringLiteral("string"), QStringLiteral("abc")},
                                {QStringLiteral("runs"), QCborArray{QCborMap{{QStringLiteral("length"), 3},
                                                                              {QStringLiteral("attributes"), QCborMap{{FontAttributeName, QStringLiteral("Helvetica")}}}}}}};
    QCborMap unknownKind{{QStringLiteral("kind"), QStringLiteral("script")}, {QStringLiteral("properties"), QCborMap()}};
    QCborMap badNote{{QStringLiteral("kind"), QStringLiteral("test.note")}, {QStringLiteral("properties"), QCborMap{{QStringLiteral("note"), 3}}}};
    QCborMap unknownComparator{{QStringLiteral("key"), QStringLiteral("title")}, {QStringLiteral("ascending"), true},
                               {QStringLiteral("comparator"), QStringLiteral("system")}};
    QCborMap notAnArchive{{QStringLiteral("format"), QStringLiteral("Other")}, {QStringLiteral("version"), 1}, {QStringLiteral("root"), 1}};
    QByteArray duplicateKeys;
    {
        QCborStreamWriter writer(&duplicateKeys);
        writer.startMap(3);
        writer.append(QLatin1String("format"));
        writer.append(QLatin1String("OrvaneArchive"));
        writer.append(QLatin1String("version"));
        writer.append(1);
        writer.append(QLatin1String("version"));
        writer.append(1);
        writer.endMap();
    }
    QCborMap thirtiethOfFebruary{{QStringLiteral("year"), 2023}, {QStringLiteral("month"), 2}, {QStringLiteral("day"), 30},
                                 {QStringLiteral("hour"), 0}, {QStringLiteral("minute"), 0}, {QStringLiteral("second"), 0}};
    registerNoteKind();

    const struct { const char *name; QByteArray data; } cases[] = {
        {"empty input", QByteArray()},
        {"truncated bytes", good.left(good.size() - 3)},
        {"trailing garbage", good + QByteArray(1, '\0')},
        {"bare value without envelope", QCborValue(1).toCbor()},
        {"other format", QCborValue(notAnArchive).toCbor()},
        {"version from the future", envelope(1, Archive::CurrentVersion + 1)},
        {"unknown tag", envelope(tagged(0x4F5600FF, QCborMap()))},
        {"standard tag not ours", envelope(QCborValue(QDateTime::currentDateTimeUtc()))},
        {"undefined value", envelope(QCborValue(QCborValue::Undefined))},
        {"too deep", envelope(deep)},
        {"duplicate key", duplicateKeys},
        {"dictionary key not a string", envelope(QCborMap{{1, 2}})},
        {"wrong type in a colour component", envelope(tagged(0x4F560001, wrongComponent))},
        {"colour component out of range", envelope(tagged(0x4F560001, outOfRange))},
        {"colour that is not a map", envelope(QCborValue(QCborTag(0x4F560001), 5))},
        {"unknown font field", envelope(tagged(0x4F560002, fontWithExtraField))},
        {"runs shorter than the text", envelope(tagged(0x4F560004, shortRuns))},
        {"font attribute of the wrong type", envelope(tagged(0x4F560004, wrongAttributeType))},
        {"unknown attachment kind", envelope(tagged(0x4F560005, unknownKind))},
        {"attachment its kind refuses", envelope(tagged(0x4F560005, badNote))},
        {"impossible date", envelope(tagged(0x4F560007, thirtiethOfFebruary))},
        {"unknown comparator", envelope(tagged(0x4F560006, unknownComparator))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(decodeError(c.data).isEmpty()) << c.name;
}

TEST(Archive, InputBeyondTheSizeLimitsIsRejected)
{
    const QByteArray big = *Archive::encode(QByteArray(ArchiveLimits().maxBytes, 'x'));
    EXPECT_TRUE(decodeError(big).contains(QStringLiteral("bytes")));

    QVariantList many;
    for (int i = 0; i < 100; ++i)
        many.append(i);
    ArchiveLimits limits;
    limits.maxElements = 50;
    EXPECT_TRUE(decodeError(*Archive::encode(many), limits).contains(QStringLiteral("values")));
}

// Colours archived over and over come from a short memory of recent ones:
// colours that merely compare equal (within a rounding error, or the same
// shade in another model) must still keep their own bytes, both ways.
TEST(Archive, ColoursThatOnlyCompareEqualKeepTheirOwnArchives)
{
    QColor extended(QColor::ExtendedRgb);
    extended.setRgbF(0.5f, 0.25f, 0.125f);
    QColor nearlyExtended(QColor::ExtendedRgb);
    nearlyExtended.setRgbF(0.5f, 0.25f, 0.1250001f);
    const QList<QColor> colours{QColor(255, 0, 0), QColor::fromHsv(0, 255, 255), QColor(255, 0, 0),
                                extended, nearlyExtended, QColor::fromRgbF(0.5f, 0.25f, 0.125f),
                                // Hues a turn apart.
                                QColor::fromHsvF(0.0f, 0.5f, 0.5f), QColor::fromHsvF(1.0f, 0.5f, 0.5f)};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QColor &colour : colours) {
            SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString() + " spec " + std::to_string(colour.spec()));
            const std::optional<QByteArray> archive = Archive::encode(colour);
            ASSERT_TRUE(archive);
            const std::optional<QVariant> decoded = Archive::decode(*archive);
            ASSERT_TRUE(decoded);
            const QColor back = decoded->value<QColor>();
            EXPECT_EQ(back.spec(), colour.spec());
            EXPECT_EQ(back.blueF(), colour.blueF());
            EXPECT_EQ(back.hsvHueF(), colour.hsvHueF());
        }
    }
    // A colour seen before is still checked against tighter bounds.
    const QByteArray red = *Archive::encode(QColor(Qt::red));
    ArchiveLimits tight;
    tight.maxBytes = 4;
    EXPECT_FALSE(Archive::decode(red, nullptr, tight));
}
