#include "DisplayItemFixture.h"

#include "platform/archive/Archive.h"

#include <functional>

namespace {

QVariant validated(DisplayItem &item, const char *key, const QVariant &value, bool *accepted = nullptr)
{
    QVariant result = value;
    const bool ok = item.validateValueForKey(result, QString::fromLatin1(key));
    if (accepted)
        *accepted = ok;
    return result;
}

} // namespace

TEST_F(DisplayItemTest, EachSetterIsOneStepNamedForItsAttribute)
{
    const AttributedString title(QStringLiteral("Holidays"));
    expectEachEditOneUndoStep({
        {"DisplayItemFillModeActionName", [](DisplayItem &i) { i.setFillMode(DisplayItem::GradientFill); }},
        {"DisplayItemFillColorActionName", [](DisplayItem &i) { i.setFillColor(QColor(200, 30, 40)); }},
        {"DisplayItemFillEndColorActionName", [](DisplayItem &i) { i.setFillEndColor(QColor(0, 0, 255, 128)); }},
        {"DisplayItemFillAngleActionName", [](DisplayItem &i) { i.setFillAngle(45); }},
        {"DisplayItemFrameModeActionName", [](DisplayItem &i) { i.setFrameMode(3); }},
        {"DisplayItemFrameGenericParamActionName", [](DisplayItem &i) { i.setFrameShapeParam0(0.7f); }},
        {"DisplayItemFrameGenericParamActionName", [](DisplayItem &i) { i.setFrameShapeParam1(0.2f); }},
        {"DisplayItemFrameGenericParamActionName", [](DisplayItem &i) { i.setFrameShapeParam2(3); }},
        {"DisplayItemFrameColorActionName", [](DisplayItem &i) { i.setFrameColor(QColor(10, 120, 10)); }},
        {"DisplayItemFrameThicknessActionName", [](DisplayItem &i) { i.setFrameThickness(4); }},
        {"DisplayItemCornerRadiusActionName", [](DisplayItem &i) { i.setCornerRadius(12); }},
        {"DisplayItemShowShadowActionName", [](DisplayItem &i) { i.setShadowEnabled(true); }},
        {"DisplayItemShadowColorActionName", [](DisplayItem &i) { i.setShadowColor(QColor(90, 0, 90, 60)); }},
        {"DisplayItemShadowBlurActionName", [](DisplayItem &i) { i.setShadowBlur(9); }},
        {"DisplayItemShadowXOffsetActionName", [](DisplayItem &i) { i.setShadowXOffset(-4); }},
        {"DisplayItemShadowYOffsetActionName", [](DisplayItem &i) { i.setShadowYOffset(6); }},
        {"DisplayItemAlphaActionName", [](DisplayItem &i) { i.setAlpha(0.35f); }},
        {"DisplayItemHideWhenPrintingActionName", [](DisplayItem &i) { i.setHideWhenExporting(true); }},
        {"DisplayItemRotationActionName", [](DisplayItem &i) { i.setRotation(30); }},
        {"DisplayItemTopMarginActionName", [](DisplayItem &i) { i.setTopMargin(11); }},
        {"DisplayItemLeftMarginActionName", [](DisplayItem &i) { i.setLeftMargin(12); }},
        {"DisplayItemRightMarginActionName", [](DisplayItem &i) { i.setRightMargin(13); }},
        {"DisplayItemBottomMarginActionName", [](DisplayItem &i) { i.setBottomMargin(14); }},
        {"DisplayItemAutoresizeActionName", [](DisplayItem &i) { i.setAutoresizeFlags(18); }},
        {"DisplayItemAutoresizeOverrideActionName", [](DisplayItem &i) { i.setAutoresizeLockOverride(true); }},
        {"ChangeLockActionName", [](DisplayItem &i) { i.setLocked(true); }},
        {"DisplayItemEditTitleActionName", [&title](DisplayItem &i) { i.setTitleAttributedString(title); }},
    });
}

TEST_F(DisplayItemTest, SettersNameNoStepOfTheirOwnWhileSuppressedOrReadingADictionary)
{
    {
        const NestingCounter::Scope suppressed = item->suppressingCustomUndoReg();
        item->setFillMode(DisplayItem::GradientFill);
        item->setFrameColor(Qt::red);
    }
    {
        const auto reading = item->settingFromDictionary();
        item->setAlpha(0.5f);
        item->setFrameThickness(3);
    }
    EventLoopTurn::finish();
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    EXPECT_EQ(undoManager.undoActionName(), QString()) << "the store's own record, unnamed";
    EXPECT_EQ(item->fillMode(), DisplayItem::GradientFill);
    EXPECT_EQ(item->frameColor(), QColor(Qt::red));
    EXPECT_FLOAT_EQ(item->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(item->frameThickness(), 3);

    item->setFillMode(DisplayItem::SolidFill);
    EventLoopTurn::finish();
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("DisplayItemFillModeActionName"))
        << "registering again once the suppression is lifted";
}

TEST_F(DisplayItemTest, ColoursDefaultWhileNothingIsStoredAndFollowTheirArchives)
{
    EXPECT_EQ(item->fillColor(), QColor(Qt::white));
    EXPECT_EQ(item->fillEndColor(), QColor(Qt::white));
    EXPECT_EQ(item->frameColor(), QColor(Qt::black));
    EXPECT_EQ(item->shadowColor(), QColor::fromRgbF(0, 0, 0, 0.8f)) << "a shadow drawn in black at 80%";
    EXPECT_EQ(item->fillColorData(), *Archive::encode(QColor(Qt::white)));
    EXPECT_EQ(item->frameColorData(), *Archive::encode(QColor(Qt::black)));

    // Setting the archive, as a dictionary or an appearance does, shows in
    // the colour; setting the colour stores its archive.
    item->setFillColorData(*Archive::encode(QColor(Qt::red)));
    EXPECT_EQ(item->fillColor(), QColor(Qt::red));
    item->setShadowColor(QColor(0, 0, 255, 51));
    EXPECT_EQ(item->shadowColorData(), *Archive::encode(QColor(0, 0, 255, 51)));

    // Undo of a colour brings back the colour and its archive alike.
    settle();
    item->setFrameColor(QColor(1, 2, 3));
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_EQ(item->frameColor(), QColor(Qt::black));
    EXPECT_EQ(item->frameColorData(), *Archive::encode(QColor(Qt::black)));

    // Data that does not read back shows the default.
    item->setFillEndColorData(QByteArray("not a colour"));
    EXPECT_EQ(item->fillEndColor(), QColor(Qt::white));
}

TEST_F(DisplayItemTest, OpacityIsRoundedToHundredthsAndIsOpaqueWhenUnreadable)
{
    const struct
    {
        QVariant given;
        float expected;
    } cases[] = {
        {0.456, 0.46f},   {0.454f, 0.45f}, {0.125, 0.13f}, {-0.125, -0.13f}, {1, 1.0f},
        {0.3, 0.3f},      {QVariant(), 1.0f}, {QStringLiteral("0.5"), 1.0f}, {QVariant::fromValue(nullptr), 1.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toString().toStdString());
        const QVariant result = validated(*item, "alpha", c.given);
        EXPECT_FLOAT_EQ(result.toFloat(), c.expected);
    }
}

TEST_F(DisplayItemTest, FillModesOutsideNoneSolidAndGradientAreRefused)
{
    const struct
    {
        QVariant given;
        bool accepted;
        QVariant expected;
    } cases[] = {
        {0, true, 0},   {1, true, 1},   {2, true, 2},  {3, false, 3},
        {-1, false, -1}, {QVariant(), true, 1}, {1.5, false, 1.5}, {QStringLiteral("2"), false, QStringLiteral("2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toString().toStdString());
        bool accepted = false;
        const QVariant result = validated(*item, "fillMode", c.given, &accepted);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(result.toString(), c.expected.toString());
    }
}

TEST_F(DisplayItemTest, AutoresizeFlagsGetTheirTrailingMarginWhereAFieldIsEmpty)
{
    const struct
    {
        QVariant given;
        QVariant expected;
    } cases[] = {
        {0, 36},  {1, 33},  {8, 12},  {9, 9},   {4, 36},  {2, 34},   {32, 36},
        {63, 63}, {56, 60}, {7, 39},  {QVariant(), QVariant()}, {QStringLiteral("left"), QStringLiteral("left")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toString().toStdString());
        bool accepted = false;
        EXPECT_EQ(validated(*item, "autoresizeFlags", c.given, &accepted), c.expected);
        EXPECT_TRUE(accepted) << "corrected, never refused";
    }
}

TEST_F(DisplayItemTest, MissingLengthsTakeTheModelDefaultsAndTurnsWrapAtAFullCircle)
{
    for (const char *key : {"frameThickness", "shadowBlur", "shadowXOffset", "shadowYOffset", "cornerRadius"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(validated(*item, key, QVariant()), item->defaultAttributeValueForKey(QString::fromLatin1(key)));
        EXPECT_TRUE(validated(*item, key, QVariant()).isValid());
    }
    const struct
    {
        QVariant given;
        bool accepted;
        QVariant expected;
    } turns[] = {
        {360, true, 0.0f},   {400.5, true, 0.0f}, {359.5, true, 359.5}, {-10, true, -10},
        {QVariant(), true, 0.0f}, {QStringLiteral("90"), false, QStringLiteral("90")},
    };
    for (const auto &c : turns) {
        SCOPED_TRACE(c.given.toString().toStdString());
        bool accepted = false;
        const QVariant result = validated(*item, "rotation", c.given, &accepted);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(result.toString(), c.expected.toString());
    }
}

TEST_F(DisplayItemTest, DictionaryKeyListsFollowTheAttributeTable)
{
    const QStringList copyKeys = DisplayItem::copyKeys();
    ASSERT_EQ(copyKeys.size(), 34);
    EXPECT_EQ(copyKeys.first(), QStringLiteral("cornerRadius"));
    EXPECT_EQ(copyKeys.mid(18, 4), (QStringList{QStringLiteral("titleAttributedStringData"),
                                                QStringLiteral("autoresizeFlags"),
                                                QStringLiteral("autoresizeLockOverride"),
                                                QStringLiteral("hideWhenExporting")}));
    EXPECT_EQ(copyKeys.last(), QStringLiteral("bottomMargin"));
    EXPECT_FALSE(copyKeys.contains(QStringLiteral("locked")));
    EXPECT_FALSE(copyKeys.contains(QStringLiteral("guid")));
    EXPECT_FALSE(copyKeys.contains(QStringLiteral("basePoint1X")));

    const QStringList appearance = DisplayItem::appearanceCopyKeys();
    EXPECT_EQ(appearance.size(), 24);
    EXPECT_TRUE(appearance.contains(QStringLiteral("rotation")));
    for (const char *key : {"titleAttributedStringData", "hideWhenExporting", "basePoint0X"})
        EXPECT_FALSE(appearance.contains(QString::fromLatin1(key))) << key;
}
