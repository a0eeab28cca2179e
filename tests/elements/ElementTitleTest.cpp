#include "DisplayItemFixture.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "model/EventTitleLook.h"
#include "platform/archive/Archive.h"
#include "platform/text/TextConstants.h"
#include "platform/text/UserFont.h"

namespace {

using ElementTitleTest = DisplayItemTest;

TEST_F(ElementTitleTest, AnEmptyTitleHasNoFontOrColourAndTheUsersFontForNewText)
{
    EXPECT_TRUE(item->title().isEmpty());
    EXPECT_FALSE(item->font());
    EXPECT_FALSE(item->titleColor());
    EXPECT_EQ(item->titleFont(), userFontOfSize(0));

    item->alignTitleCenter();
    const ParagraphStyle style = EventTitleLook::paragraphStyleAtStart(item->titleAttributedString());
    EXPECT_EQ(style.alignment, TextAlignment::Natural) << "nothing to align in an empty title";
}

TEST_F(ElementTitleTest, FontColourAndAlignmentCoverTheWholeTitleInOneStepEach)
{
    item->setTitle(QStringLiteral("Two words"));
    settle();
    EXPECT_EQ(item->font(), userFontOfSize(0)) << "text without a font of its own is drawn in the user's";
    QFont serif(QStringLiteral("DejaVu Serif"), 14);
    std::string before = snapshot(*item);
    item->setTitleFont(serif);
    expectOneUndoStep(before, "DisplayItemEditTitleActionName");
    EXPECT_EQ(item->font(), serif);

    settle();
    item->setTitleColor(Qt::darkRed);
    EXPECT_EQ(item->titleColor(), QColor(Qt::darkRed));
    EXPECT_EQ(item->titleAttributedString().runs().size(), 1) << "over the whole title";

    for (const auto &[align, expected] : std::initializer_list<std::pair<void (DisplayItem::*)(), TextAlignment>>{
             {&DisplayItem::alignTitleLeft, TextAlignment::Left},
             {&DisplayItem::alignTitleCenter, TextAlignment::Center},
             {&DisplayItem::alignTitleRight, TextAlignment::Right},
             {&DisplayItem::alignTitleJustified, TextAlignment::Justified}}) {
        (item->*align)();
        EXPECT_EQ(EventTitleLook::paragraphStyleAtStart(item->titleAttributedString()).alignment, expected);
        EXPECT_EQ(item->font(), serif) << "the font stays";
    }
}

TEST_F(ElementTitleTest, PastedTextLosesItsOriginalFontAttribute)
{
    AttributedString pasted(QStringLiteral("Pasted"), {{NSOriginalFontAttributeName, QFont()},
                                                       {ForegroundColorAttributeName, QColor(Qt::blue)}});
    item->setTitleAttributedString(pasted);
    const AttributedString::Attributes kept = item->titleAttributedString().attributesAt(0);
    EXPECT_FALSE(kept.contains(NSOriginalFontAttributeName));
    EXPECT_TRUE(kept.contains(ForegroundColorAttributeName));
    const QVariant archive = item->primitiveValueForKey(QStringLiteral("titleAttributedStringData"));
    const AttributedString stored = Archive::decode(archive.toByteArray())->value<AttributedString>();
    EXPECT_EQ(stored, item->titleAttributedString()) << "nor does its archive keep it";
}

TEST_F(ElementTitleTest, WithoutAPageTheTokensTakeTheirFallbacks)
{
    AttributedString title(QStringLiteral("Year "));
    appendToken(title, OVDateToken::yearToken());
    item->setTitleAttributedString(title);
    EXPECT_TRUE(item->titleCalendarDate().isNull());
    EXPECT_TRUE(item->titleContainsDateTokens());
    EXPECT_EQ(item->titleForDisplay().string(), displayableAttributedStringWithParams(title, {}).string());
    EXPECT_FALSE(item->titleForDisplay().string().contains(AttributedString::attachmentCharacterString()));
}

} // namespace
