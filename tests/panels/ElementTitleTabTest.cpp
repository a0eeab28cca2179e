/*
 * Checks the title tab of the element panel against two elements, both selected at the start. Some
 * tests set titles, fonts, alignments or the page on the model and read the tab's controls; others
 * operate the controls and read the elements back. A settle() or turn() comes between a change and
 * the check of what it shows. Undo is part of the result: one action in the tab must come back
 * with one undo for both elements.
 */
#include "ElementFixture.h"

#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenLozengeGeometry.h"
#include "elements/tokens/TokenString.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "elements/tokenviews/PanelTokenTextView.h"
#include "model/UndoActionNames.h"
#include "panels/ElementTitleTab.h"
#include "panels/FontFamilyPopUp.h"
#include "platform/text/ParagraphStyle.h"

#include <QFontDatabase>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

namespace {

class ElementTitleTabTest : public ElementPaneTest
{
protected:
    // The two titles differ, so with both elements selected the tab starts from a mixed title; a
    // test that needs one shared title sets it itself.
    ElementTitleTabTest()
        : ElementPaneTest(0)
    {
        first->setTitle(QStringLiteral("Spring"));
        second->setTitle(QStringLiteral("Summer"));
        settle();
        tab = panel->elementTitleTab();
    }

    ElementTitleTab *tab = nullptr;
};

} // namespace

// A title of a month token and a year token on every page: in the tab they
// read the month and year of the page shown, not a sample date, and follow
// the page.
TEST_F(ElementTitleTabTest, TheTitlesDateTokensShowTheValuesOfThePageShown)
{
    AttributedString title = *tokenStringWithToken(OVDateToken::monthToken());
    title.append(AttributedString(QStringLiteral(" ")));
    title.append(*tokenStringWithToken(OVDateToken::yearToken()));
    // Both elements get the same title, since the title view is disabled while the selected titles
    // differ.
    for (DisplayItem *element : {first, second})
        element->setTitleAttributedString(title);
    // Draws the tokens with the title view's own parameters, so the strings belong to the page the
    // view knows.
    const auto shown = [this] {
        QStringList texts;
        for (const KWTokenPointer &token : tokens(tab->titleView()->attributedString()))
            texts << TokenLozengeGeometry::drawableStringForToken(token.get(), TokenTextFor::UserInterface,
                                                                 tab->titleView()->tokenParams())
                         .string();
        return texts.join(QLatin1Char('|'));
    };
    // Pages two apart must give months two apart, so a value that stays behind when the page turns
    // fails in the second round.
    for (const auto &[page, month] : {std::pair{2, "March"}, std::pair{4, "May"}}) {
        layout->setCurrentPage(page);
        turn();
        EXPECT_TRUE(shown().contains(QLatin1String(month))) << shown().toStdString();
        EXPECT_TRUE(shown().contains(QStringLiteral("2008"))) << shown().toStdString();
    }
}

TEST_F(ElementTitleTabTest, AFontChosenGoesToEverySelectedTitleAsOneStep)
{
    FontFamilyPopUp *fonts = tab->fontPopUp();
    const int dejaVu = fonts->findText(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(dejaVu, 0);
    fonts->setCurrentIndex(dejaVu);
    tab->sizeField()->setValue(20);
    // A combo box emits activated() for a user's choice and not for setCurrentIndex(), so the test
    // emits it itself.
    Q_EMIT fonts->activated(dejaVu);
    turn();
    for (DisplayItem *element : {first, second}) {
        EXPECT_EQ(element->titleFont().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(element->titleFont().pointSizeF(), 20);
    }
    EXPECT_EQ(first->title(), QStringLiteral("Spring")) << "the text stays";
    // This single undo has to cover the family and the size on both elements, or canUndo() would
    // still be true.
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "one step for both";

    tab->alignmentButton(TextAlignment::Center)->click();
    turn();
    EXPECT_TRUE(undo()->canUndo());
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "one step for both";
}

TEST_F(ElementTitleTabTest, TheAlignmentShownIsTheOneEverySelectedTitleShares)
{
    const auto checked = [this] {
        QList<TextAlignment> alignments;
        for (TextAlignment alignment :
             {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right, TextAlignment::Justified}) {
            if (tab->alignmentButton(alignment)->isChecked())
                alignments.append(alignment);
        }
        return alignments;
    };
    using A = TextAlignment;
    // The rows run in order on the same two elements. Natural in firstAlignment means that neither
    // title is touched, so that row has to come first; an empty shown list means that no button is
    // checked.
    const struct
    {
        const char *name;
        QList<DisplayItem *> selected;
        A firstAlignment;
        A secondAlignment;
        QList<A> shown;
        bool enabled;
    } cases[] = {
        {"unstyled titles lie to the left", {first, second}, A::Natural, A::Natural, {A::Left}, true},
        {"both centred", {first, second}, A::Center, A::Center, {A::Center}, true},
        {"mixed", {first, second}, A::Center, A::Right, {}, true},
        {"one of the mixed", {second}, A::Center, A::Right, {A::Right}, true},
        {"no selection", {}, A::Center, A::Center, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.firstAlignment != A::Natural) {
            first->setTextAlignment(c.firstAlignment);
            second->setTextAlignment(c.secondAlignment);
        }
        document.setSelectedDisplayItems(c.selected);
        settle();
        EXPECT_EQ(checked(), c.shown);
        EXPECT_EQ(tab->alignmentButton(A::Left)->isEnabled(), c.enabled);
    }

    // The last row left both titles centred with nothing selected. Selecting them again gives the
    // click something to change, and Center is what undo must bring back.
    document.setSelectedDisplayItems({first, second});
    settle();
    undo()->removeAllActions();
    tab->alignmentButton(A::Justified)->click();
    turn();
    EXPECT_EQ(checked(), QList<A>{A::Justified});
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemEditTitleActionName"));
    undo()->undo();
    turn();
    EXPECT_EQ(checked(), QList<A>{A::Center}) << "undo shows the alignment again";
    EXPECT_FALSE(undo()->canUndo()) << "one step for both";
}

TEST_F(ElementTitleTabTest, TheTitleShowsOnlyOneRealTitleAndTheDateItemsKeepTheirStates)
{
    EXPECT_FALSE(tab->titleView()->isEnabled()) << "two different titles";
    document.setSelectedDisplayItems({first});
    turn();
    EXPECT_TRUE(tab->titleView()->isEnabled());
    EXPECT_EQ(tab->titleView()->toPlainText(), QStringLiteral("Spring"));

    const QMenu *dates = tab->insertDateButton()->menu();
    ASSERT_NE(dates, nullptr);
    ASSERT_FALSE(dates->actions().isEmpty());
    // The item's data holds the tag of its date element; the menu must agree with the text view's
    // own check of that tag.
    for (const QAction *item : dates->actions())
        EXPECT_EQ(item->isEnabled(), OVDateTokenTextView::validateDateElementTag(item->data().toInt()));
}

// Where two foundries make a family, Qt names it "Family [foundry]"; the
// field lists and shows the family by its own name, once.
TEST_F(ElementTitleTabTest, TheFontFieldNamesEachFamilyPlainlyOnce)
{
    const QString bookman = QStringLiteral("URW Bookman");
    // The test depends on the fonts installed: without a family listed with its foundry in
    // brackets, the checks below would prove nothing.
    ASSERT_TRUE(QFontDatabase::families().contains(bookman + QStringLiteral(" [urw]")))
        << "two foundries make the family here";
    FontFamilyPopUp *fonts = tab->fontPopUp();
    QStringList listed;
    for (int index = 0; index < fonts->count(); ++index)
        listed.append(fonts->itemText(index));
    EXPECT_EQ(listed.filter(QStringLiteral(" [")), QStringList());
    EXPECT_EQ(listed.count(bookman), 1);

    for (DisplayItem *element : {first, second}) {
        QFont font = element->titleFont();
        // The title font carries the name with the foundry, and the field has to match it to the
        // plain entry.
        font.setFamily(bookman + QStringLiteral(" [urw]"));
        element->setTitleFont(font);
    }
    settle();
    EXPECT_EQ(fonts->currentText(), bookman);
    EXPECT_EQ(fonts->currentIndex(), fonts->findText(bookman));
}
