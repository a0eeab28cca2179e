#include "platform/store/SharedDecodedValues.h"
#include "platform/store/StoreValueCodec.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

AttributeDescription attributeOf(AttributeType type)
{
    AttributeDescription attribute;
    attribute.type = type;
    return attribute;
}

QByteArray distinctTitle(int index)
{
    return "Meeting about the budget with person number " + QByteArray::number(index);
}

} // namespace

// Values of an attribute that repeat are one copy each, whatever other
// attributes hold; the same bytes of another type are their own value; and
// every text reads as itself.
TEST(SharedDecodedValuesTest, RepeatedValuesShareOneCopyAndEveryTextReadsAsItself)
{
    SharedDecodedValues values;
    const AttributeDescription frequency = attributeOf(AttributeType::String);
    const AttributeDescription corner = attributeOf(AttributeType::Float);
    const AttributeDescription colour = attributeOf(AttributeType::Data);
    const QVariant weekly = values.decode(frequency, "weekly", false);
    EXPECT_EQ(weekly, QVariant(QStringLiteral("weekly")));
    EXPECT_EQ(values.decode(corner, "1.5", false).toFloat(), 1.5f);
    EXPECT_EQ(values.decode(frequency, "1.5", false), QVariant(QStringLiteral("1.5")));
    EXPECT_EQ(values.decode(colour, "TGFsYQ==", true), QVariant(QByteArray("Lala")));

    // The times of a day's events, each met many times, among as many
    // titles each met once.
    const AttributeDescription start = attributeOf(AttributeType::String);
    const AttributeDescription title = attributeOf(AttributeType::String);
    for (int event = 0; event < 30000; ++event) {
        const QByteArray time = "200803091" + QByteArray::number(100 + event % 300);
        ASSERT_EQ(values.decode(start, time, false).toString(), QString::fromLatin1(time));
        ASSERT_EQ(values.decode(title, distinctTitle(event), false).toString(), QString::fromLatin1(distinctTitle(event)));
        values.decode(frequency, "weekly", false);
    }
    EXPECT_TRUE(values.decode(frequency, "weekly", false).toString().isSharedWith(weekly.toString()));
    EXPECT_TRUE(values.decode(start, "200803091100", false).toString().isSharedWith(
        values.decode(start, "200803091100", false).toString()));
}

// A calendar's titles are mostly its own each: reading them keeps nothing
// of them beyond the values the objects hold, however many there are, and
// each reads as itself.
TEST(SharedDecodedValuesTest, DistinctTextsReadAndLetGoAreNotKept)
{
    SharedDecodedValues values;
    const AttributeDescription title = attributeOf(AttributeType::String);
    const size_t before = heapInUse();
    for (int index = 0; index < 100000; ++index)
        ASSERT_EQ(values.decode(title, distinctTitle(index), false).toString(), QString::fromLatin1(distinctTitle(index)));
    EXPECT_LT(heapInUse() - before, size_t(1) << 20);
}

// A file's bytes read as the same text read as UTF-16 does, whether in the
// spelling a store writes (read straight from the bytes) or another one;
// out-of-range and malformed texts are refused alike.
TEST(SharedDecodedValuesTest, BytesReadAsTheirTextDoes)
{
    struct Case
    {
        AttributeType type;
        QByteArray text;
        bool base64;
    };
    const Case cases[] = {
        {AttributeType::Bool, "1", false},
        {AttributeType::Bool, "0", false},
        {AttributeType::Bool, " 1", false},
        {AttributeType::Bool, "2", false},
        {AttributeType::Bool, "1", true},
        {AttributeType::Int32, "20080220", false},
        {AttributeType::Int32, "007", false},
        {AttributeType::Int32, "+5", false},
        {AttributeType::Int32, "-5", false},
        {AttributeType::Int32, " 5 ", false},
        {AttributeType::Int32, "", false},
        {AttributeType::Int32, "5x", false},
        {AttributeType::Int32, "2147483648", false},
        {AttributeType::Int16, "32767", false},
        {AttributeType::Int16, "32768", false},
        {AttributeType::Int16, "-32769", false},
        {AttributeType::Int64, "9223372036854775807", false},
        {AttributeType::Int64, "9223372036854775808", false},
        {AttributeType::Int64, "\xef\xbc\x95", false},
        {AttributeType::Data, "TGFsYQ==", true},
        {AttributeType::Data, "TGFsYQ", true},
        {AttributeType::Data, "TGFsY", true},
        {AttributeType::Data, "TGFs\xc3\xa9Q==", true},
        {AttributeType::Data, "TG=sYQ==", true},
        {AttributeType::Data, "", true},
        {AttributeType::Data, "TGFsYQ==", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SharedDecodedValues values;
        const QVariant expected = StoreValueCodec::decode(c.type, QString::fromUtf8(c.text), c.base64);
        const QVariant alone = values.decodeAlone(c.type, c.text, c.base64);
        EXPECT_EQ(alone.metaType(), expected.metaType());
        EXPECT_EQ(alone, expected);
        const QVariant shared = values.decode(attributeOf(c.type), c.text, c.base64);
        EXPECT_EQ(shared.metaType(), expected.metaType());
        EXPECT_EQ(shared, expected);
    }
}

// Data is read from base64 a group at a time: every length of a last group,
// and a stray or padding character at every place of each group, read as
// Qt's strict decoding reads them.
TEST(SharedDecodedValuesTest, Base64ReadsAsQtsStrictDecodingDoes)
{
    const QByteArray bytes("\x00\xff\x10 base64\xfb\xbf\x00", 14);
    std::vector<QByteArray> texts;
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const QByteArray text = bytes.first(length).toBase64();
        texts.push_back(text);
        for (qsizetype at = 0; at < text.size(); ++at) {
            for (const char stray : {'*', '=', '\x80'}) {
                QByteArray damaged = text;
                damaged[at] = stray;
                texts.push_back(damaged);
            }
        }
    }
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const auto qt = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        const QVariant expected = qt ? QVariant(qt.decoded) : QVariant();
        SharedDecodedValues values;
        EXPECT_EQ(values.decodeAlone(AttributeType::Data, text, true), expected);
        EXPECT_EQ(StoreValueCodec::decode(AttributeType::Data, QString::fromLatin1(text), true), expected);
    }
}
