#include "FakeBoundValue.h"
#include "TokenViewFixture.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokenviews/PanelTokenTextView.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "elements/tokenviews/TokenViewConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<OVDateToken> dateTokenAt(const KWTokenTextView &view, int index)
{
    return std::dynamic_pointer_cast<OVDateToken>(tokenAtIndex(view.attributedString(), index));
}

// An inspector's title field between two other fields, in an active window.
class InspectorFieldTest : public ::testing::Test
{
protected:
    InspectorFieldTest()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QVariant title(const QString &text) { return QVariant::fromValue(AttributedString(text)); }

    FakeBoundValue bound; // outlives the field bound to it
    QWidget window;
    QLineEdit *before = new QLineEdit;
    PanelTokenTextView *field = new PanelTokenTextView;
    QLineEdit *after = new QLineEdit;
};

} // namespace

TEST(DateTokenTextView, EscapeAbandonsTheEditAndOtherKeysEdit)
{
    ShownView<OVDateTokenTextView> shown;
    QSignalSpy cancelled(&shown.view, &OVDateTokenTextView::editCancelled);
    QTest::keyClicks(&shown.view, QStringLiteral("ok"));
    QTest::keyClick(&shown.view, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(shown.view.attributedString().string(), QStringLiteral("ok"));
}

TEST(DateTokenTextView, TheContextMenuEndsWithTheInsertDateElementSubmenu)
{
    ShownView<OVDateTokenTextView> shown;
    const std::unique_ptr<QMenu> menu(shown.view.createContextMenu(QPoint(5, 5)));
    const QList<QAction *> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    QMenu *submenu = actions.last()->menu();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->title(), QStringLiteral("Insert Date Element"));
    QStringList items;
    for (QAction *action : submenu->actions())
        items << QStringLiteral("%1 %2").arg(action->text()).arg(action->data().toInt());
    EXPECT_EQ(items, (QStringList{"Week Day 1", "Day of the Month 2", "Month 3", "Year 4", "Range of Years 104"}));

    submenu->actions()[2]->trigger();
    EXPECT_EQ(dateTokenAt(shown.view, 1)->type(), DateTokenMonthType);
}

TEST(DateTokenTextView, EachDateElementInsertsItsTokenAtTheSelectionInTheTypingAttributes)
{
    const struct { int tag; const char *shape; int type; int subtype; } cases[] = {
        {InsertWeekDayTag, "[^#]", DateTokenWeekDayType, DateTokenWeekDayCustomNameSubtype},
        {InsertMonthDayTag, "[^#]", DateTokenMonthDayType, DateTokenMonthDaySingleDigitSubtype},
        {InsertMonthTag, "[^#]", DateTokenMonthType, DateTokenMonthCustomNameSubtype},
        {InsertYearTag, "[^#]", DateTokenYearType, DateTokenYearFourDigitSubtype},
        {5, "[x]", -1, -1},
    };
    for (const auto &c : cases) {
        ShownView<OVDateTokenTextView> shown;
        const AttributedString::Attributes red{{ForegroundColorAttributeName, QColor(Qt::red)}};
        shown.view.setAttributedString(AttributedString(QStringLiteral("[x]"), red));
        shown.view.setSelectedRange({1, 1});
        EXPECT_EQ(OVDateTokenTextView::validateDateElementTag(c.tag), c.type >= 0) << c.tag;
        shown.view.addDateElement(c.tag);
        EXPECT_EQ(shape(shown.view.attributedString()), QString::fromLatin1(c.shape)) << c.tag;
        if (c.type >= 0) {
            EXPECT_EQ(dateTokenAt(shown.view, 2)->type(), c.type) << c.tag;
            EXPECT_EQ(dateTokenAt(shown.view, 2)->subtype(), c.subtype) << c.tag;
            EXPECT_EQ(attributesForTokenAtIndex(shown.view.attributedString(), 2), red) << c.tag;
        }
    }
}

TEST(DateTokenTextView, ARangeOfYearsIsTwoYearTokensInOneEdit)
{
    ShownView<OVDateTokenTextView> shown;
    shown.view.addDateElement(InsertYearRangeTag);
    EXPECT_EQ(shape(shown.view.attributedString()), QStringLiteral("^#–^#"));
    EXPECT_EQ(dateTokenAt(shown.view, 1)->typeFlags(), 0u);
    EXPECT_EQ(dateTokenAt(shown.view, 4)->typeFlags(), DateTokenNextYearFlag);
    shown.view.undo();
    EXPECT_TRUE(shown.view.attributedString().isEmpty()) << "one undo step";
}

TEST_F(InspectorFieldTest, TheFieldIsEnabledOnlyForOneRealTitle)
{
    bound.change(QVariant::fromValue(BindingMarker::MultipleValues));
    field->bind(InspectorTokenAttributedStringBinding, &bound);
    EXPECT_TRUE(field->attributedStringValueConditionallySetsEditable());
    EXPECT_FALSE(field->isEnabled());
    field->setFocus();
    EXPECT_FALSE(field->hasFocus()) << "a field showing several titles refuses the focus";

    QSignalSpy enabledChanges(field, &PanelTokenTextView::textViewEnabledChanged);
    bound.change(title(QStringLiteral("Holidays")));
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->attributedString().string(), QStringLiteral("Holidays"));
    EXPECT_EQ(enabledChanges.count(), 1);

    for (const QVariant &none : {QVariant(), QVariant::fromValue(BindingMarker::NoSelection),
                                 QVariant::fromValue(BindingMarker::NotApplicable)}) {
        bound.change(none);
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(field->attributedString().isEmpty());
    }

    field->unbind(InspectorTokenAttributedStringBinding);
    EXPECT_EQ(bound.observerCount(), 0);
    EXPECT_FALSE(field->attributedStringValueConditionallySetsEditable());
}

TEST_F(InspectorFieldTest, AnEditIsWrittenBackOnceWhenTheFieldIsLeft)
{
    bound.change(title(QStringLiteral("Title")));
    field->bind(InspectorTokenAttributedStringBinding, &bound);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("s"));
    EXPECT_TRUE(bound.written.isEmpty()) << "not while typing";

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    ASSERT_EQ(bound.written.size(), 1);
    EXPECT_EQ(bound.written.first().value<AttributedString>().string(), QStringLiteral("Titles"));

    field->setFocus();
    after->setFocus();
    EXPECT_EQ(bound.written.size(), 1) << "leaving without a change writes nothing";
}

TEST_F(InspectorFieldTest, TabEnterAndShiftTabMoveBetweenFieldsOtherModifiersEditTheText)
{
    bound.change(title(QStringLiteral("T")));
    field->bind(InspectorTokenAttributedStringBinding, &bound);
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; QWidget *focus; } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, after},
        {Qt::Key_Enter, Qt::KeypadModifier, after},
        {Qt::Key_Backtab, Qt::ShiftModifier, before},
        {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, field},
        {Qt::Key_Tab, Qt::ControlModifier, field},
    };
    for (const auto &c : cases) {
        field->setFocus();
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_TRUE(c.focus->hasFocus()) << int(c.key) << " with " << int(c.modifiers);
    }
}
