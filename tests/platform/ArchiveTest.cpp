/*
 * Checks the archive format from both ends: values must come back equal and with their types, some
 * must be refused, damaged or oversized bytes must fail with a message, and the bytes written for
 * fixed values must match recorded ones. roundTrip and decodeError wrap the two outcomes of
 * decoding, while envelope and tagged build raw input by hand. Attachments are rebuilt through a
 * registry of kinds, so tests that decode a note call registerNoteKind first. The last test covers
 * AttributedStringArchives, a second reader that has to be taught attribute maps before it can
 * read texts that use them.
 */
#include "platform/archive/Archive.h"
#include "platform/archive/AttributedStringArchives.h"
#include "platform/print/PrintInfo.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachmentKinds.h"
#include "platform/text/TextConstants.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/SortDescriptor.h"
#include "support/BoundedRun.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <limits>

namespace {

// An attachment kind of the tests' own, holding one note.
class NoteAttachment : public TextAttachment
{
public:
    explicit NoteAttachment(const QString &note) : note(note) {}
    // This name is written into the archive as the attachment's kind and looked up again when
    // decoding, so it has to match the one given to registerKind below.
    QString kindName() const override { return QStringLiteral("test.note"); }
    // What is returned here is what the registered factory receives on decoding, so both sides
    // have to agree on the key "note" and on its value being a string.
    QVariantMap archivedProperties() const override { return {{QStringLiteral("note"), note}}; }
    QSizeF cellSize(const QFont &) const override { return {10, 10}; }
    // Public and changeable, so that a test can alter a note that a text already holds through its
    // shared pointer.
    QString note;
};

// Called by each test that needs the kind and not once for all, so a test also works when run
// alone or in another order. Registering the same name again has to be harmless, since several
// tests of one run do it.
void registerNoteKind()
{
    TextAttachmentKinds::registerKind(QStringLiteral("test.note"), [](const QVariantMap &properties, QString *error) {
        // The type is compared and not converted: toString() would turn the number 3 into "3" and
        // let a malformed note through. A missing key gives an invalid variant, which fails the
        // same comparison.
        if (properties.value(QStringLiteral("note")).typeId() != QMetaType::QString) {
            *error = QStringLiteral("a note needs its text");
            // A null pointer together with a filled error is how a kind refuses its properties;
            // the decoder then has to fail as a whole.
            return TextAttachmentPointer();
        }
        return TextAttachmentPointer(std::make_shared<NoteAttachment>(properties.value(QStringLiteral("note")).toString()));
    });
}

// Encodes and decodes in one go. The expectations do not stop the test: a failed encoding goes on
// as empty bytes, which fail to decode as well, and the caller gets a null variant. A null result
// is therefore only meaningful when no failure was reported here.
QVariant roundTrip(const QVariant &value)
{
    ArchiveError error;
    const auto data = Archive::encode(value, &error);
    EXPECT_TRUE(data) << error.message.toStdString();
    const auto decoded = Archive::decode(data.value_or(QByteArray()), &error);
    EXPECT_TRUE(decoded) << error.message.toStdString();
    return decoded.value_or(QVariant());
}

// For input that must not decode: reports a failure if it does, naming the type that came out, and
// otherwise hands back the message so that the caller can check why it was refused.
QString decodeError(const QByteArray &data, const ArchiveLimits &limits = {})
{
    ArchiveError error;
    const auto decoded = Archive::decode(data, &error, limits);
    EXPECT_FALSE(decoded) << "decoded to a " << (decoded ? decoded->typeName() : "");
    EXPECT_FALSE(error.message.isEmpty());
    return error.message;
}

// Wraps a value as an archive without going through the encoder, so that the root can be something
// the encoder would never write and the version can be a wrong one.
QByteArray envelope(const QCborValue &root, qint64 version = Archive::CurrentVersion)
{
    QCborMap map;
    map.insert(QStringLiteral("format"), QStringLiteral("OrvaneArchive"));
    map.insert(QStringLiteral("version"), version);
    // The root goes in last because QCborMap writes its entries in the order of insertion: the
    // encoded envelope then ends with the root's own bytes, which the test of overstated item
    // counts cuts off and replaces.
    map.insert(QStringLiteral("root"), root);
    return QCborValue(map).toCbor();
}

// A tag tells the decoder which type the map stands for. The tests pair 0x4F560001 with colours, 2
// at the end with fonts, 4 with attributed strings, 5 with attachments, 6 with sort descriptors
// and 7 with dates.
QCborValue tagged(quint64 tag, const QCborMap &content)
{
    return QCborValue(QCborTag(tag), content);
}

// Builds a text of 11 characters: "Title " gives 6, the attachment 1 and " end" 4. It ends up as
// three runs of 2, 4 and 5 characters, as the recorded bytes of the "title" case show.
AttributedString styledTextWithNote()
{
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    AttributedString text(QStringLiteral("Title "), {{FontAttributeName, font}, {ForegroundColorAttributeName, QColor(200, 10, 30, 128)}});
    text.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<NoteAttachment>(QStringLiteral("month")))));
    // Appending a plain string carries on the last run, so " end" shares the attachment's
    // attributes and the two make one run of 5.
    text.appendString(QStringLiteral(" end"));
    // Set over the whole text, so each run gets the paragraph style, the attachment's included.
    text.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Center, LineBreakMode::TruncatingTail}),
                      ParagraphStyleAttributeName);
    // Underlining only the first two characters splits "Title " into runs of 2 and 4 that differ
    // in this one attribute.
    text.addAttribute(UnderlineStyleAttributeName, 1, {0, 2});
    return text;
}

} // namespace

TEST(Archive, PlainValuesRoundTripWithTheirTypes)
{
    // The byte array is given its length of 3 because its first byte is zero, which would end a
    // plain C string at once. The shifted integer lies beyond 32 bits, and the empty string and
    // empty byte array check that nothing turns into a null value of another type.
    const QList<QVariant> values{
        QVariant(), true, false, 0, -17, qlonglong(1) << 40, 2.0, -0.25, QStringLiteral("Grüße"), QString(),
        QByteArray("\x00\x01\xff", 3), QByteArray(),
    };
    for (const QVariant &value : values) {
        const QVariant decoded = roundTrip(value);
        EXPECT_EQ(decoded, value) << value.typeName();
        // QVariant compares numbers by value, so 2.0 and 2 count as equal and the check above
        // would miss a real number that came back as an integer.
        EXPECT_EQ(decoded.typeId() == QMetaType::Double, value.typeId() == QMetaType::Double) << "integer/real kept apart: " << value.typeName();
    }
    EXPECT_EQ(roundTrip(2.0).typeId(), QMetaType::Double);
    EXPECT_EQ(roundTrip(2).typeId(), QMetaType::Int);
}

TEST(Archive, ColoursFontsAndSortDescriptorsReadBackEqual)
{
    // The two fonts set different properties, one sized in pixels and the other in points, so that
    // a field lost on the way shows up as an unequal font.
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

    // The colours cover each model QColor has, with edge values: a hue of -1 for a grey without
    // hue, and components of 1.5 and -0.5, which only the extended RGB model can hold. The dates
    // include a leap day and the first day of year 1.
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
            // Colours of different models can compare equal, so the model is checked by itself.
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
    // The loop indexes both lists with the same number, so a differing count has to stop the test
    // here.
    ASSERT_EQ(decoded.runs().size(), text.runs().size());
    for (int i = 0; i < text.runs().size(); ++i) {
        // Both maps are copies, so taking the attachment out of them leaves the texts as they
        // were.
        auto expected = text.runs()[i].attributes;
        auto actual = decoded.runs()[i].attributes;
        // Decoding builds a new attachment, so its pointer can never equal the original one. It is
        // taken out of both maps and compared by its note, which leaves the remaining attributes
        // to be compared as a whole.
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

TEST(Archive, TextsSharingTheirAttributesArchiveAsTextsOfTheirOwn)
{
    registerNoteKind();
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    const AttributedString::Attributes shared{{FontAttributeName, font}, {ForegroundColorAttributeName, QColor(Qt::black)}};
    // Inserting entry by entry into a new map gives equal content in storage of its own. Plain
    // copying would not do, since Qt's containers share their data until one of them changes.
    const auto ownCopy = [](const AttributedString::Attributes &attributes) {
        AttributedString::Attributes copy;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            copy.insert(it.key(), it.value());
        return copy;
    };
    // "Lunch" comes twice with another title in between, so a text met again with the same
    // attribute map is covered as well as a new one.
    for (const QString &title : {QStringLiteral("Lunch"), QStringLiteral("Dentist"), QStringLiteral("Lunch")}) {
        SCOPED_TRACE(title.toStdString());
        const AttributedString text(title, shared);
        const std::optional<QByteArray> bytes = Archive::encode(QVariant::fromValue(text));
        ASSERT_TRUE(bytes);
        // The bytes may depend only on what the attributes say, not on whether their map is shared
        // with texts archived earlier.
        EXPECT_EQ(*bytes, Archive::encode(QVariant::fromValue(AttributedString(title, ownCopy(shared)))));
        EXPECT_EQ(Archive::decode(*bytes)->value<AttributedString>(), text);
    }

    // An attachment can change behind the map that holds it.
    const auto note = std::make_shared<NoteAttachment>(QStringLiteral("month"));
    const AttributedString::Attributes withNote{{AttachmentAttributeName, QVariant::fromValue<TextAttachmentPointer>(note)}};
    const AttributedString noted(QString(QChar::ObjectReplacementCharacter), withNote);
    // This first archive is made while the note says "month". The map and its pointer stay the
    // same afterwards, so bytes remembered for the map would be out of date once the note is
    // changed.
    ASSERT_TRUE(Archive::encode(QVariant::fromValue(noted)));
    note->note = QStringLiteral("year");
    // Must be written afresh: the decoded note has to say "year", although the text itself was
    // never touched.
    const auto decoded = Archive::decode(*Archive::encode(QVariant::fromValue(noted)))->value<AttributedString>();
    const auto attachment = decoded.runs().value(0).attributes.value(AttachmentAttributeName).value<TextAttachmentPointer>();
    ASSERT_TRUE(std::dynamic_pointer_cast<NoteAttachment>(attachment));
    EXPECT_EQ(std::dynamic_pointer_cast<NoteAttachment>(attachment)->note, QStringLiteral("year"));
}

TEST(Archive, NestedCollectionsRoundTripAndEqualDictionariesGiveEqualBytes)
{
    QVariantMap first;
    first.insert(QStringLiteral("zeta"), QVariantList{1, 2.5, QStringLiteral("x"), QVariantMap{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QColor(Qt::red)}}});
    first.insert(QStringLiteral("a"), QVariant::fromValue(SortDescriptor{QStringLiteral("title")}));
    first.insert(QStringLiteral("ab"), QVariant());
    // The same entries in a hash, which has no order of its own, put in by another sequence than
    // the map's. Equal bytes are possible only if the encoder sorts the keys itself.
    QVariantHash second;
    second.insert(QStringLiteral("ab"), QVariant());
    second.insert(QStringLiteral("a"), QVariant::fromValue(SortDescriptor{QStringLiteral("title")}));
    second.insert(QStringLiteral("zeta"), first.value(QStringLiteral("zeta")));

    EXPECT_EQ(roundTrip(first), first);
    EXPECT_EQ(Archive::encode(first), Archive::encode(second));
    // Each call builds its own attachment object, so the pointers differ and only the contents can
    // make the bytes equal.
    EXPECT_EQ(Archive::encode(QVariant::fromValue(styledTextWithNote())), Archive::encode(QVariant::fromValue(styledTextWithNote())));
    // The archive has one kind of list, so a string list comes back as a list of variants holding
    // the same strings.
    EXPECT_EQ(roundTrip(QStringList{QStringLiteral("a"), QStringLiteral("b")}), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(Archive, ValuesWithoutAnArchivedFormAreNotEncoded)
{
    struct Unarchivable { int x; };
    // Seventy lists around one number, each valid by itself: only the depth makes this one unfit
    // to be archived.
    QVariant deep = 1;
    for (int i = 0; i < 70; ++i)
        deep = QVariantList{deep};
    AttributedString unknownAttachment = AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<NoteAttachment>(QStringLiteral("x"))));
    // The last case is 2^64 - 1, above the largest signed 64-bit number, 2^63 - 1. An unsigned
    // type is no reason for refusal by itself: 2^62 held in a quint64 is archived among the
    // recorded scalars.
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
    // Sound bytes to start from: once they are known to decode, the truncated and the lengthened
    // case below can only fail because of what was changed.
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
    // Counts the levels really built: the array around the 1 is the first and the loop above adds
    // 70, which makes 71. Without this check an array that was copied and not nested would leave
    // the "too deep" case testing nothing of the kind.
    for (QCborValue level(deep); level.isArray(); level = level.toArray().first())
        ++depth;
    ASSERT_EQ(depth, 71);
    // From here on each map is well formed but for one flaw, so that it gets past the other
    // checks. Here it is a string among the three components.
    QCborMap wrongComponent{{QStringLiteral("model"), QStringLiteral("rgb")},
                            {QStringLiteral("components"), QCborArray{0.5, QStringLiteral("red"), 0.5}},
                            {QStringLiteral("alpha"), 1.0}};
    // A component of 2.0 is too much for the "rgb" model, whose range is 0 to 1, although the
    // extended model does accept values beyond it.
    QCborMap outOfRange{{QStringLiteral("model"), QStringLiteral("rgb")},
                        {QStringLiteral("components"), QCborArray{0.5, 2.0, 0.5}},
                        {QStringLiteral("alpha"), 1.0}};
    QCborMap fontWithExtraField{{QStringLiteral("pointSize"), 12.0}, {QStringLiteral("shadow"), true}};
    // The only run covers 2 of the 3 characters in "abc", which leaves the last one without
    // attributes.
    QCborMap shortRuns{{QStringLiteral("string"), QStringLiteral("abc")},
                       {QStringLiteral("runs"), QCborArray{QCborMap{{QStringLiteral("length"), 2}, {QStringLiteral("attributes"), QCborMap()}}}}};
    // The run's length of 3 fits the text this time, so the fault left to find is the string
    // standing where a font belongs.
    QCborMap wrongAttributeType{{QStringLiteral("string"), QStringLiteral("abc")},
                                {QStringLiteral("runs"), QCborArray{QCborMap{{QStringLiteral("length"), 3},
                                                                              {QStringLiteral("attributes"), QCborMap{{FontAttributeName, QStringLiteral("Helvetica")}}}}}}};
    QCborMap unknownKind{{QStringLiteral("kind"), QStringLiteral("script")}, {QStringLiteral("properties"), QCborMap()}};
    // The kind is known and its name is right; it is the factory in registerNoteKind that turns
    // down the number 3.
    QCborMap badNote{{QStringLiteral("kind"), QStringLiteral("test.note")}, {QStringLiteral("properties"), QCborMap{{QStringLiteral("note"), 3}}}};
    QCborMap unknownComparator{{QStringLiteral("key"), QStringLiteral("title")}, {QStringLiteral("ascending"), true},
                               {QStringLiteral("comparator"), QStringLiteral("system")}};
    QCborMap notAnArchive{{QStringLiteral("format"), QStringLiteral("Other")}, {QStringLiteral("version"), 1}, {QStringLiteral("root"), 1}};
    // Written item by item because a QCborMap replaces the value when a key is inserted again and
    // so can't hold "version" twice.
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
    // All the fields are there and each number is plausible alone; only together do they name a
    // day that February 2023 does not have.
    QCborMap thirtiethOfFebruary{{QStringLiteral("year"), 2023}, {QStringLiteral("month"), 2}, {QStringLiteral("day"), 30},
                                 {QStringLiteral("hour"), 0}, {QStringLiteral("minute"), 0}, {QStringLiteral("second"), 0}};
    // Needed before the cases run: with the kind unregistered, "attachment its kind refuses" would
    // fail as an unknown kind and its factory would never be asked.
    registerNoteKind();

    // The cases go from the outside in: first the bytes as a whole, then the envelope's format and
    // version, then values of no accepted kind, and last the contents of tagged maps. The single
    // zero byte is built by count, as a literal "\0" would add nothing.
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
    // The payload alone uses up the default limit, so the envelope and the length in front of it
    // push the archive over. Encoding still succeeds, which makes the decoder the one to refuse.
    const QByteArray big = *Archive::encode(QByteArray(ArchiveLimits().maxBytes, 'x'));
    EXPECT_TRUE(decodeError(big).contains(QStringLiteral("bytes")));

    QVariantList many;
    for (int i = 0; i < 100; ++i)
        many.append(i);
    ArchiveLimits limits;
    // Encoding the hundred numbers is not bound by this limit; decoding them with room for 50 must
    // fail, and the word looked for in the message shows that the count was the reason and not the
    // size in bytes.
    limits.maxElements = 50;
    EXPECT_TRUE(decodeError(*Archive::encode(many), limits).contains(QStringLiteral("values")));
}

// A container says how many items it holds before it holds them: nested
// ones each saying thousands, in a few hundred bytes, are refused before any
// room is set aside for their items.
TEST(Archive, ContainersClaimingMoreItemsThanTheBytesHoldAreRefusedBeforeAnyRoomIsMade)
{
    // In CBOR, 0xb9 opens a map and 0x99 an array, each followed by a count of two bytes.
    for (const char claim : {'\xb9', '\x99'}) {
        SCOPED_TRACE(claim == '\xb9' ? "maps" : "arrays");
        // Each level: a container saying it holds 0xffff items (pairs).
        QByteArray nested;
        // Each level is the first item of the one before it, and a map needs a key first, here the
        // one-letter text "k". That makes 5 bytes a level for maps and 3 for arrays, so 40 levels
        // take 200 or 120 bytes while claiming 65535 items each.
        for (int level = 0; level < 40; ++level)
            nested += QByteArray(1, claim) + "\xff\xff" + (claim == '\xb9' ? "\x61k" : "");
        // The placeholder root encodes to one byte at the very end of the envelope. Cutting it off
        // puts the nested containers in its place, with the format and version before them intact.
        const QByteArray data = envelope(QCborValue()).chopped(1) + nested;
        const BoundedRun<QString> run(std::chrono::seconds(60), [data] { return decodeError(data); });
        ASSERT_TRUE(run.result());
        EXPECT_TRUE(run.result()->contains(QStringLiteral("claims"))) << run.result()->toStdString();
        // The limit is 1 MiB, or 1048576 bytes. The 40 claims add up to about 2.6 million items,
        // so setting aside even one byte for each would go beyond it.
        EXPECT_LT(run.peakHeapGrowth(), size_t(1) << 20);
    }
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
    // Plain red stands on both sides of the same red in HSV, so an archive remembered for one
    // would be handed to the other if equality alone decided. The extended colours are followed by
    // an ordinary RGB one with the same components.
    const QList<QColor> colours{QColor(255, 0, 0), QColor::fromHsv(0, 255, 255), QColor(255, 0, 0),
                                extended, nearlyExtended, QColor::fromRgbF(0.5f, 0.25f, 0.125f),
                                // Hues a turn apart.
                                QColor::fromHsvF(0.0f, 0.5f, 0.5f), QColor::fromHsvF(1.0f, 0.5f, 0.5f)};
    // In the second pass each colour has been archived and decoded before, so answers from memory
    // are compared as strictly as fresh ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QColor &colour : colours) {
            SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString() + " spec " + std::to_string(colour.spec()));
            const std::optional<QByteArray> archive = Archive::encode(colour);
            ASSERT_TRUE(archive);
            const std::optional<QVariant> decoded = Archive::decode(*archive);
            ASSERT_TRUE(decoded);
            const QColor back = decoded->value<QColor>();
            // Model, blue and hue are compared exactly and one by one, because comparing the
            // colours as a whole would accept the very mix-ups this test looks for.
            EXPECT_EQ(back.spec(), colour.spec());
            EXPECT_EQ(back.blueF(), colour.blueF());
            EXPECT_EQ(back.hsvHueF(), colour.hsvHueF());
        }
    }
    // A colour seen before is still checked against tighter bounds.
    const QByteArray red = *Archive::encode(QColor(Qt::red));
    // The same bytes decode under the default limits, but they are longer than 4 bytes. A colour
    // found in the memory must not skip that check.
    ArchiveLimits tight;
    tight.maxBytes = 4;
    EXPECT_FALSE(Archive::decode(red, nullptr, tight));
}

// Archives live in saved documents, settings and templates: the bytes written
// for a value never change, whatever way the writer goes about it.
TEST(Archive, StoredBytesStayAsTheyWereWritten)
{
    registerNoteKind();
    // Sets many properties explicitly, because a font's archive holds only what was set: the
    // default QFont() in the "fonts" case is an empty map, the single byte a0 after its tag.
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setStyleName(QStringLiteral("Book"));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    font.setWordSpacing(2);
    font.setStretch(QFont::Condensed);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(false);
    QFont pixelFont;
    pixelFont.setPixelSize(17);
    pixelFont.setItalic(true);
    QColor extended(QColor::ExtendedRgb);
    extended.setRgbF(1.5f, -0.5f, 0.25f);
    QPageLayout fullPage(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    fullPage.setMode(QPageLayout::FullPageMode);

    // CBOR keeps lengths up to 23 in the first byte. Thirty characters need one more, seen as 781e
    // in the recorded text and as 581e for the 30 bytes.
    const QString longText(30, QLatin1Char('x'));
    // Half of a surrogate pair has no UTF-8 form and is written as a question mark, 613f in the
    // recorded bytes.
    const QString loneSurrogate(QChar(0xD800));
    // Each archive begins with a3, a map of three, and holds root, format and version in that
    // order, so it ends in the version's 01. The scalars sit on both sides of each change of
    // width: 23 is the single byte 17, 24 becomes 1818, 256 becomes 190100. Real numbers take
    // eight bytes, a float included. Keys are sorted by the length of their UTF-8 form and then by
    // its bytes, so "b" precedes "aa" and "ä" follows "ab". A changed hex string here means that
    // stored archives and new ones differ.
    const struct { const char *name; QVariant value; const char *hex; } cases[] = {
        {"scalars",
         QVariantList{QVariant(), true, false, 0, 23, 24, 255, 256, 65535, 65536, qlonglong(1) << 40, -1, -24, -25,
                      -(qlonglong(1) << 40), QVariant::fromValue(quint64(1) << 63 >> 1), 0.25, 1.5, -0.0,
                      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e300,
                      QVariant::fromValue(0.1f)},
         "a364726f6f7497f6f5f40017181818ff19010019ffff1a000100001b0000010000000000203738183b000000ffffffffff1b"
         "4000000000000000fb3fd0000000000000fb3ff8000000000000fb8000000000000000fb7ff0000000000000fb7ff8000000"
         "000000fb7e37e43c8800759cfb3fb99999a000000066666f726d61746d4f7276616e65417263686976656776657273696f6e"
         "01"},
        {"texts and bytes",
         QVariantList{QString(), QStringLiteral("Grüße"), QStringLiteral("\U0001F600 emoji"), longText, loneSurrogate,
                      QByteArray("\x00\x01\xff", 3), QByteArray(), QByteArray(30, 'b'),
                      QStringList{QStringLiteral("a"), QStringLiteral("b")}},
         "a364726f6f748960674772c3bcc39f656af09f988020656d6f6a69781e787878787878787878787878787878787878787878"
         "787878787878787878613f430001ff40581e6262626262626262626262626262626262626262626262626262626262628261"
         "61616266666f726d61746d4f7276616e65417263686976656776657273696f6e01"},
        {"keys in canonical order",
         QVariantMap{{QStringLiteral("b"), 1}, {QStringLiteral("aa"), 2}, {QStringLiteral("\u00e4"), 3},
                     {QStringLiteral("ab"), QVariantHash{{QStringLiteral("z"), 1}, {QStringLiteral("y"), 2}}},
                     {QStringLiteral("zeta"), QVariantMap()}, {QString(), QVariantList()}},
         "a364726f6f74a6608061620162616102626162a2617902617a0162c3a403647a657461a066666f726d61746d4f7276616e65"
         "417263686976656776657273696f6e01"},
        {"colours",
         QVariantList{QColor(10, 20, 30), QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f), QColor::fromHsv(-1, 0, 128),
                      QColor::fromHsvF(0.5f, 0.25f, 1, 0.5f), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f),
                      QColor::fromHslF(0.9f, 0.1f, 0.2f), extended},
         "a364726f6f7487da4f560001a365616c706861fb3ff0000000000000656d6f64656c637267626a636f6d706f6e656e747383"
         "fb3fa4141420000000fb3fb4141420000000fb3fbe1e1e20000000da4f560001a365616c706861fb3fd99999a0000000656d"
         "6f64656c637267626a636f6d706f6e656e747383fb3fb99a19a0000000fb3fc99999a0000000fb3fd3335340000000da4f56"
         "0001a365616c706861fb3ff0000000000000656d6f64656c636873766a636f6d706f6e656e747383fbbff0000000000000fb"
         "0000000000000000fb3fe0101020000000da4f560001a365616c706861fb3fe0001000000000656d6f64656c636873766a63"
         "6f6d706f6e656e747383fb3fe0000000000000fb3fd0001000000000fb3ff0000000000000da4f560001a365616c706861fb"
         "3ff0000000000000656d6f64656c64636d796b6a636f6d706f6e656e747384fb3fb99a19a0000000fb3fc99999a0000000fb"
         "3fd3335340000000fb3fd99999a0000000da4f560001a365616c706861fb3ff0000000000000656d6f64656c6368736c6a63"
         "6f6d706f6e656e747383fb3fecccccc0000000fb3fb99a19a0000000fb3fc99999a0000000da4f560001a365616c706861fb"
         "3ff0000000000000656d6f64656c6b657874656e6465645267626a636f6d706f6e656e747383fb3ff8000000000000fbbfe0"
         "000000000000fb3fd000000000000066666f726d61746d4f7276616e65417263686976656776657273696f6e01"},
        {"fonts", QVariantList{QFont(), font, pixelFont},
         "a364726f6f7483da4f560002a0da4f560002a9676b65726e696e67f46773747265746368184b6866616d696c696573816b44"
         "656a6156752053616e7369706f696e7453697a65fb402a000000000000697374796c654e616d6564426f6f6b6b776f726453"
         "706163696e67fb40000000000000006d6c657474657253706163696e67fb3ff80000000000006d7374796c65537472617465"
         "67791880716c657474657253706163696e675479706501da4f560002a2657374796c650169706978656c53697a651166666f"
         "726d61746d4f7276616e65417263686976656776657273696f6e01"},
        {"title", QVariant::fromValue(styledTextWithNote()),
         "a364726f6f74da4f560004a26472756e7383a2666c656e677468026a61747472696275746573a471466f6e74417474726962"
         "7574654e616d65da4f560002a3667765696768741902bc6866616d696c696573816b44656a6156752053616e7369706f696e"
         "7453697a65fb402a000000000000781b5061726167726170685374796c654174747269627574654e616d65da4f560003a269"
         "616c69676e6d656e74026d6c696e65427265616b4d6f646504781b556e6465726c696e655374796c65417474726962757465"
         "4e616d6501781c466f726567726f756e64436f6c6f724174747269627574654e616d65da4f560001a365616c706861fb3fe0"
         "101020000000656d6f64656c637267626a636f6d706f6e656e747383fb3fe9191920000000fb3fa4141420000000fb3fbe1e"
         "1e20000000a2666c656e677468046a61747472696275746573a371466f6e744174747269627574654e616d65da4f560002a3"
         "667765696768741902bc6866616d696c696573816b44656a6156752053616e7369706f696e7453697a65fb402a0000000000"
         "00781b5061726167726170685374796c654174747269627574654e616d65da4f560003a269616c69676e6d656e74026d6c69"
         "6e65427265616b4d6f646504781c466f726567726f756e64436f6c6f724174747269627574654e616d65da4f560001a36561"
         "6c706861fb3fe0101020000000656d6f64656c637267626a636f6d706f6e656e747383fb3fe9191920000000fb3fa4141420"
         "000000fb3fbe1e1e20000000a2666c656e677468056a61747472696275746573a2774174746163686d656e74417474726962"
         "7574654e616d65da4f560005a2646b696e6469746573742e6e6f74656a70726f70657274696573a1646e6f7465656d6f6e74"
         "68781b5061726167726170685374796c654174747269627574654e616d65da4f560003a269616c69676e6d656e74026d6c69"
         "6e65427265616b4d6f64650466737472696e676d5469746c6520efbfbc20656e6466666f726d61746d4f7276616e65417263"
         "686976656776657273696f6e01"},
        {"dates, sorts and paragraphs",
         QVariantList{QVariant::fromValue(CalendarDate(2024, 2, 29, 23, 59, 58)),
                      QVariant::fromValue(SortDescriptor{QStringLiteral("title"), true,
                                                         SortComparator::CaseInsensitiveNumericCompare}),
                      QVariant::fromValue(ParagraphStyle{TextAlignment::Justified, LineBreakMode::CharWrapping})},
         "a364726f6f7483da4f560007a663646179181d64686f75721764796561721907e8656d6f6e746802666d696e757465183b66"
         "7365636f6e64183ada4f560006a3636b6579657469746c6569617363656e64696e67f56a636f6d70617261746f72781d6361"
         "7365496e73656e7369746976654e756d65726963436f6d70617265da4f560003a269616c69676e6d656e74036d6c696e6542"
         "7265616b4d6f64650166666f726d61746d4f7276616e65417263686976656776657273696f6e01"},
        {"page set-ups",
         QVariantList{
             QVariant::fromValue(PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                       QMarginsF(5, 6, 7, 8)),
                                           QStringLiteral("Office"), 90)),
             QVariant::fromValue(PrintInfo(QPageLayout(QPageSize(QSizeF(100, 150), QPageSize::Millimeter,
                                                                 QStringLiteral("Postcard"), QPageSize::ExactMatch),
                                                       QPageLayout::Portrait, QMarginsF(1, 2, 3, 4),
                                                       QPageLayout::Millimeter))),
             QVariant::fromValue(PrintInfo(fullPage, QString(), 250))},
         "a364726f6f7483da4f560008a8646d6f6465687374616e6461726465706170657262413465756e697473627074676d617267"
         "696e7384fb4014000000000000fb4018000000000000fb401c000000000000fb4020000000000000677072696e746572664f"
         "6666696365677363616c696e67fb40568000000000006b6f7269656e746174696f6e696c616e6473636170656e6d696e696d"
         "756d4d617267696e7384fb0000000000000000fb0000000000000000fb0000000000000000fb0000000000000000da4f5600"
         "08ab646d6f6465687374616e6461726465756e697473626d6d657769647468fb405900000000000066686569676874fb4062"
         "c00000000000676d617267696e7384fb3ff0000000000000fb4000000000000000fb4008000000000000fb40100000000000"
         "00677072696e74657260677363616c696e67fb40590000000000006970617065724e616d6568506f7374636172646973697a"
         "65556e697473626d6d6b6f7269656e746174696f6e68706f7274726169746e6d696e696d756d4d617267696e7384fb000000"
         "0000000000fb0000000000000000fb0000000000000000fb0000000000000000da4f560008a8646d6f64656866756c6c5061"
         "6765657061706572664c657474657265756e697473627074676d617267696e7384fb0000000000000000fb00000000000000"
         "00fb0000000000000000fb0000000000000000677072696e74657260677363616c696e67fb406f4000000000006b6f726965"
         "6e746174696f6e68706f7274726169746e6d696e696d756d4d617267696e7384fb0000000000000000fb0000000000000000"
         "fb0000000000000000fb000000000000000066666f726d61746d4f7276616e65417263686976656776657273696f6e01"},
    };
    for (const auto &c : cases) {
        const std::optional<QByteArray> archive = Archive::encode(c.value);
        ASSERT_TRUE(archive) << c.name;
        // Compared as hex text, so that a failure prints both archives in the form the table uses.
        EXPECT_EQ(archive->toHex().toStdString(), c.hex) << c.name;
    }
}

// Attributed strings read straight from their bytes are what the general
// reader gives, once their runs' attribute maps were learnt from it; a map
// holding an attachment is never learnt, and an archive off the writer's shape
// or one the general reader refuses reads as nothing.
TEST(Archive, AttributedStringsReadFromTheirBytesAsTheGeneralReaderReadsThem)
{
    registerNoteKind();
    // The attribute map the cases have in common: a text using it can be read once any other text
    // using it has been learnt.
    const AttributedString::Attributes plain{{FontAttributeName, QFont(QStringLiteral("DejaVu Sans"), 9)},
                                             {ForegroundColorAttributeName, QColor(Qt::black)}};
    AttributedString styled(QStringLiteral("Lunch at "), plain);
    styled.append(AttributedString(QStringLiteral("noon"), {{ForegroundColorAttributeName, QColor(200, 10, 30, 128)}}));
    styled.setAttribute(QVariant::fromValue(ParagraphStyle{TextAlignment::Center, LineBreakMode::TruncatingTail}),
                        ParagraphStyleAttributeName);
    // Together with the appended "noon" this makes runs of 2, 7 and 4 characters with three
    // different attribute maps, all of which have to be learnt.
    styled.addAttribute(UnderlineStyleAttributeName, 1, {0, 2});
    const auto archived = [](const AttributedString &text) { return *Archive::encode(QVariant::fromValue(text)); };

    const struct
    {
        const char *name;
        // The text whose archive is taught to the reader first. It may differ from the one read
        // afterwards, since what is learnt are the runs' attribute maps and not the texts: "Lunch"
        // is enough to read "Dentist".
        AttributedString learnt;
        AttributedString read;
        // False where the reader has to give nothing, which leaves the text to the general reader;
        // that is an expected answer and no error.
        bool readsDirectly;
    } cases[] = {
        {"one run", AttributedString(QStringLiteral("Lunch"), plain), AttributedString(QStringLiteral("Dentist"), plain), true},
        {"styled runs", styled, styled, true},
        {"empty", AttributedString(), AttributedString(QString(), plain), true},
        {"a map not learnt", AttributedString(QStringLiteral("Lunch"), plain),
         AttributedString(QStringLiteral("Lunch"), {{ForegroundColorAttributeName, QColor(Qt::red)}}), false},
        {"an attachment", styledTextWithNote(), styledTextWithNote(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, so that a map learnt in one can't make another succeed.
        AttributedStringArchives archives;
        // Before anything is learnt only a text without runs can be read, as it has no attribute
        // map to look up.
        EXPECT_EQ(archives.read(archived(c.read)).has_value(), c.read.runs().isEmpty());
        archives.learn(archived(c.learnt), Archive::decode(archived(c.learnt))->value<AttributedString>());
        const std::optional<AttributedString> read = archives.read(archived(c.read));
        ASSERT_EQ(read.has_value(), c.readsDirectly);
        // Where it does answer, the answer has to equal what Archive::decode makes of the same
        // bytes.
        if (read)
            EXPECT_EQ(*read, Archive::decode(archived(c.read))->value<AttributedString>());
    }

    // "Lunch" is 5 characters: its one run's length is the byte after the
    // field's name, and the archive ends in its version.
    const AttributedString lunch(QStringLiteral("Lunch"), plain);
    const QByteArray good = archived(lunch);
    AttributedStringArchives archives;
    archives.learn(good, lunch);
    // Shows that the untouched bytes are readable, so the refusals below come from the changes and
    // not from a map that was never learnt.
    ASSERT_EQ(archives.read(good), lunch);
    // The field's name takes 7 bytes, 0x66 for a text of six and then the letters, so the value
    // begins 7 bytes after the match. Numbers up to 23 fit in a single byte, which is why 5 can be
    // swapped for 4, 6 or 0 without moving anything else.
    const qsizetype length = good.indexOf(QByteArray("\x66length")) + 7;
    ASSERT_EQ(good.at(length), 5);
    // Works on a copy of the bytes, so each refused case differs from the good archive in its own
    // byte alone.
    const auto withByte = [&good](qsizetype at, char byte) { return QByteArray(good).replace(at, 1, &byte, 1); };
    const struct
    {
        const char *name;
        QByteArray data;
    } refused[] = {
        {"runs shorter than the text", withByte(length, 4)},
        {"a run longer than the text", withByte(length, 6)},
        {"a run of no characters", withByte(length, 0)},
        {"version from the future", withByte(good.size() - 1, char(Archive::CurrentVersion + 1))},
        {"trailing garbage", good + QByteArray(1, '\0')},
        {"truncated bytes", good.left(good.size() - 3)},
        {"fields in another order",
         QCborValue(QCborMap{{QStringLiteral("format"), QStringLiteral("OrvaneArchive")},
                             {QStringLiteral("root"), QCborValue::fromCbor(good).toMap().value(QStringLiteral("root"))},
                             {QStringLiteral("version"), 1}})
             .toCbor()},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(archives.read(c.data));
    }
}
