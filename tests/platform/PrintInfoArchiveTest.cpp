#include "platform/archive/Archive.h"
#include "platform/print/PrintInfo.h"

#include <QCborArray>
#include <QCborMap>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const PrintInfo &info)
{
    ArchiveError error;
    const auto data = Archive::encode(QVariant::fromValue(info), &error);
    EXPECT_TRUE(data) << error.message.toStdString();
    return data.value_or(QByteArray());
}

QByteArray envelope(const QCborMap &setUp)
{
    QCborMap map;
    map.insert(QStringLiteral("format"), QStringLiteral("OrvaneArchive"));
    map.insert(QStringLiteral("version"), 1);
    map.insert(QStringLiteral("root"), QCborValue(QCborTag(0x4F560008), setUp));
    return QCborValue(map).toCbor();
}

// A Letter set-up as the archive writes it, for damaging one field at a time.
QCborMap letterFields()
{
    return {{QStringLiteral("paper"), QStringLiteral("Letter")},
            {QStringLiteral("orientation"), QStringLiteral("portrait")},
            {QStringLiteral("units"), QStringLiteral("pt")},
            {QStringLiteral("margins"), QCborArray{18.0, 18.0, 18.0, 18.0}},
            {QStringLiteral("minimumMargins"), QCborArray{0.0, 0.0, 0.0, 0.0}},
            {QStringLiteral("mode"), QStringLiteral("standard")},
            {QStringLiteral("printer"), QStringLiteral("Office")},
            {QStringLiteral("scaling"), 100.0}};
}

} // namespace

TEST(PrintInfoArchive, SetUpsReadBackEqualAndGiveEqualBytes)
{
    QPageLayout fullPage(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    fullPage.setMode(QPageLayout::FullPageMode);
    const PrintInfo cases[] = {
        PrintInfo(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 20, 22, 24),
                              QPageLayout::Point)),
        PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8),
                              QPageLayout::Millimeter, QMarginsF(3, 3, 3, 3)),
                  QStringLiteral("Büro – Farbe"), 87.5),
        PrintInfo(QPageLayout(QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("Postcard"),
                                        QPageSize::ExactMatch),
                              QPageLayout::Portrait, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter)),
        PrintInfo(fullPage, QString(), 250),
    };
    for (const PrintInfo &info : cases) {
        SCOPED_TRACE(info.paperName().toStdString());
        const QByteArray data = encoded(info);
        EXPECT_EQ(encoded(info), data);
        const auto decoded = Archive::decode(data);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->metaType(), QMetaType::fromType<PrintInfo>());
        const PrintInfo back = decoded->value<PrintInfo>();
        EXPECT_EQ(back, info);
        EXPECT_EQ(back.paperSize(), info.paperSize());
        EXPECT_EQ(back.printerMargins(), info.printerMargins());
    }
}

TEST(PrintInfoArchive, PaperSizesAreTurnedByTheOrientationAndMeasuredInPoints)
{
    const PrintInfo landscape(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                          QMarginsF(10, 20, 30, 40), QPageLayout::Point));
    EXPECT_EQ(landscape.paperSize(), QSizeF(792, 612));
    EXPECT_EQ(landscape.imageableSize(), QSizeF(792 - 10 - 30, 612 - 20 - 40));
    EXPECT_EQ(landscape.printerMargins(), QMarginsF(10, 20, 30, 40));
    EXPECT_FALSE(PrintInfo().isValid());
    EXPECT_FALSE(Archive::encode(QVariant::fromValue(PrintInfo()))) << "no paper, nothing to keep";
}

TEST(PrintInfoArchive, DamagedSetUpsAreRefused)
{
    const auto with = [](const QString &key, const QCborValue &value) {
        QCborMap fields = letterFields();
        if (value.isUndefined())
            fields.remove(key);
        else
            fields.insert(key, value);
        return envelope(fields);
    };
    ASSERT_TRUE(Archive::decode(envelope(letterFields()))) << "the undamaged fields read";
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"unknown paper", with(QStringLiteral("paper"), QStringLiteral("Napkin"))},
        {"no paper at all", with(QStringLiteral("paper"), QCborValue(QCborValue::Undefined))},
        {"unknown orientation", with(QStringLiteral("orientation"), QStringLiteral("diagonal"))},
        {"unknown unit", with(QStringLiteral("units"), QStringLiteral("furlong"))},
        {"three margins", with(QStringLiteral("margins"), QCborArray{1.0, 2.0, 3.0})},
        {"negative margin", with(QStringLiteral("margins"), QCborArray{-1.0, 0.0, 0.0, 0.0})},
        {"margins wider than the paper", with(QStringLiteral("margins"), QCborArray{400.0, 0.0, 400.0, 0.0})},
        {"margins inside the printer's", with(QStringLiteral("minimumMargins"), QCborArray{30.0, 30.0, 30.0, 30.0})},
        {"unknown mode", with(QStringLiteral("mode"), QStringLiteral("poster"))},
        {"printer name too long", with(QStringLiteral("printer"), QString(2000, QLatin1Char('p')))},
        {"zero scaling", with(QStringLiteral("scaling"), 0.0)},
        {"huge scaling", with(QStringLiteral("scaling"), 1e9)},
        {"unknown field", with(QStringLiteral("colour"), true)},
    };
    for (const auto &c : cases) {
        ArchiveError error;
        EXPECT_FALSE(Archive::decode(c.data, &error)) << c.name;
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
    }
}
