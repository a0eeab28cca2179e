/*
 * Drives the colour wells, opacity slider, pop-ups and length fields of the element pane's Display
 * tab with two elements selected, and checks that an edit reaches both elements and is undone in
 * one step. The tests set the model, call settle(), act on a control, turn the event loop, then
 * compare model, control and undo stack. The turn matters because controls catch up with the model
 * there. The colour dialog and the active well are reached through static functions and so outlive
 * a single test, which is why the fixture's destructor resets both.
 */
#include "ElementFixture.h"

#include "model/UndoActionNames.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundSlider.h"
#include "panels/BoundTextField.h"
#include "panels/ElementDisplayTab.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

class ElementDisplayTabTest : public ElementPaneTest
{
protected:
    ElementDisplayTabTest()
        : ElementPaneTest(2)
    {
        // The base constructor has already shown the panel on tab 2 by now, so the unit changes
        // under a live panel. With unit 0 a typed length is stored as the same number (3 gives 3),
        // which the table of length fields below relies on.
        settings().setInteger(0, OVDisplayUnits);
        tab = panel->elementDisplayTab();
    }
    ~ElementDisplayTabTest() override
    {
        // A derived destructor runs before its base's, so the active well is released before the
        // base fixture is torn down. Without this a test that leaves a well active would hand that
        // state to the next one.
        if (BoundColorWell *well = BoundColorWell::activeWell())
            well->deactivate();
        BoundColorWell::sharedColorDialog()->hide();
    }

    static QRgb centre(QWidget *widget)
    {
        // Coordinates are halved from the grabbed image rather than the widget, because on a
        // scaled display the image has more pixels than the widget has units.
        const QImage picture = widget->grab().toImage();
        return picture.pixel(picture.width() / 2, picture.height() / 2);
    }

    static QPoint handleCentre(QSlider *slider)
    {
        // The handle's place is the style's decision, so the style is asked with an option filled
        // from the slider's current range and position. The result holds for this moment alone:
        // once the value changes, the handle has moved.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    }

    // Members are constructed before the constructor body, so this exists before the body
    // overwrites the display unit. Moving the write into an earlier initialiser would break that
    // order.
    const ScopedUserSetting keptUnits{OVDisplayUnits};
    ElementDisplayTab *tab = nullptr;
};

} // namespace

TEST_F(ElementDisplayTabTest, AColourWellDrawsTheColourAndCrossesMixedOnes)
{
    first->setFillColor(Qt::red);
    second->setFillColor(Qt::red);
    settle();
    BoundColorWell *well = tab->fillColorWell();
    EXPECT_EQ(QColor(centre(well)), QColor(Qt::red));

    second->setFillColor(Qt::blue);
    settle();
    // An invalid colour is how the well reports that the selected elements differ; here red
    // against blue.
    EXPECT_FALSE(well->color().isValid());
    const QImage mixed = well->grab().toImage();
    const QColor base = well->palette().color(QPalette::Base);
    EXPECT_NE(QColor(mixed.pixel(mixed.width() / 2, mixed.height() / 2)), base) << "the cross goes through the middle";
    // Row 7 of the middle column is above the crossing point, so plain background there together
    // with ink in the middle tells a cross from a filled well.
    EXPECT_EQ(QColor(mixed.pixel(mixed.width() / 2, 7)), base);
    EXPECT_TRUE(well->isEnabled()) << "one colour may still be given to both";

    document.setSelectedDisplayItems({});
    turn();
    EXPECT_FALSE(well->isEnabled());
}

TEST_F(ElementDisplayTabTest, ColoursPickedInOneGoAreOneNamedStepForEverySelectedElement)
{
    // The two elements start with different colours so that undo has to restore each one's own
    // colour, not a shared one.
    first->setFillColor(Qt::red);
    second->setFillColor(Qt::white);
    settle();
    BoundColorWell *well = tab->fillColorWell();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_TRUE(well->isActive());
    QColorDialog *dialog = BoundColorWell::sharedColorDialog();
    EXPECT_TRUE(dialog->isVisible());

    // Both picks are followed by a turn, so yellow is really written before green arrives. The
    // test would prove nothing about merging if the two changes fell into one turn.
    dialog->setCurrentColor(Qt::yellow);
    turn();
    dialog->setCurrentColor(Qt::green);
    turn();
    EXPECT_EQ(first->fillColor(), QColor(Qt::green));
    EXPECT_EQ(second->fillColor(), QColor(Qt::green));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemFillColorActionName"));
    EXPECT_EQ(QColor(centre(well)), QColor(Qt::green));

    undo()->undo();
    turn();
    EXPECT_EQ(first->fillColor(), QColor(Qt::red));
    EXPECT_EQ(second->fillColor(), QColor(Qt::white));
    EXPECT_FALSE(undo()->canUndo()) << "the whole pick was one step";
    EXPECT_FALSE(well->color().isValid()) << "undo shows the two colours again";
    undo()->redo();
    EXPECT_EQ(second->fillColor(), QColor(Qt::green)) << "redo brings the last colour picked";
    undo()->undo();
    turn();

    // The well is still active and the dialog still open, but the step it was extending has been
    // undone. Cyan must open a new step; undoing it then leads back to red.
    dialog->setCurrentColor(Qt::cyan);
    turn();
    EXPECT_EQ(first->fillColor(), QColor(Qt::cyan));
    EXPECT_TRUE(undo()->canUndo()) << "after the undo a colour is a new step";
    undo()->undo();
    EXPECT_EQ(first->fillColor(), QColor(Qt::red)) << "not folded into an older step";
}

// A well pressed from the keyboard gives the dialog the keyboard on its HTML
// field: a colour typed there and Return is one step; Escape closes the
// dialog and brings the keyboard back to the well.
TEST_F(ElementDisplayTabTest, AWellPressedWithTheSpaceBarTakesATypedColourAndEscapeComesBack)
{
    first->setFillColor(Qt::white);
    second->setFillColor(Qt::white);
    settle();
    panel->takeKeyboard();
    // Window activation is answered by the window system at its own pace, so it is polled; focus
    // checks are meaningless until the window is active.
    QTRY_VERIFY(panel->window()->isActiveWindow());
    BoundColorWell *well = tab->fillColorWell();
    well->setFocus(Qt::TabFocusReason);
    QTest::keyClick(well, Qt::Key_Space);
    ASSERT_TRUE(well->isActive());
    QColorDialog *dialog = BoundColorWell::sharedColorDialog();
    QTRY_VERIFY(dialog->isActiveWindow());
    auto *html = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(html, nullptr) << "the HTML field has the keyboard";
    EXPECT_EQ(html->selectedText(), html->text()) << "ready to be typed over";
    // The prefix "#cc0" is already a valid colour name, meaning #cccc00, so turning the loop after
    // each key gives such a halfway colour the chance to be written. The single undo below must
    // still get back to white.
    for (const QChar key : QStringLiteral("#cc0000")) {
        QTest::keyClick(html, key.toLatin1());
        turn();
    }
    QTest::keyClick(html, Qt::Key_Return);
    turn();
    EXPECT_EQ(first->fillColor(), QColor(0xcc, 0, 0));
    undo()->undo();
    turn();
    EXPECT_EQ(first->fillColor(), QColor(Qt::white)) << "one step";

    QTest::keyClick(html, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(well->isActive());
    QTRY_VERIFY(panel->window()->isActiveWindow());
    EXPECT_TRUE(well->hasFocus());
}

TEST_F(ElementDisplayTabTest, AnEditElsewhereEndsThePickAndOneWellIsActiveAtATime)
{
    BoundColorWell *fill = tab->fillColorWell();
    BoundColorWell *frame = tab->frameColorWell();
    QColorDialog *dialog = BoundColorWell::sharedColorDialog();
    fill->activate();
    dialog->setCurrentColor(Qt::yellow);
    turn();
    // This edit comes between two picks from the same active well. It has to close the yellow
    // step, otherwise undoing green would go back past yellow and might take the opacity with it.
    // 0.5 has an exact float value, so comparing with EXPECT_EQ is sound.
    first->setAlpha(0.5f);
    turn();
    dialog->setCurrentColor(Qt::green);
    turn();
    undo()->undo();
    EXPECT_EQ(first->fillColor(), QColor(Qt::yellow)) << "the colour after the other edit is a step of its own";
    EXPECT_EQ(first->alpha(), 0.5f);

    // Activating a second well takes the dialog from the first, so magenta goes to the frame
    // colour while the fill stays yellow.
    frame->activate();
    EXPECT_FALSE(fill->isActive());
    EXPECT_EQ(BoundColorWell::activeWell(), frame);
    dialog->setCurrentColor(Qt::magenta);
    turn();
    EXPECT_EQ(first->frameColor(), QColor(Qt::magenta));
    EXPECT_EQ(first->fillColor(), QColor(Qt::yellow));

    // Deleted while active on purpose. The tab's pointer to this well must not be used after this
    // line.
    delete frame;
    EXPECT_FALSE(BoundColorWell::areColorWellsActive()) << "a well that goes leaves the active set";

    // A pane that goes with its well active, as the program quits with the
    // colour panel open, lets the panel go.
    auto *pane = new ElementDisplayTab(panel->activeDocumentController());
    pane->fillColorWell()->activate();
    ASSERT_TRUE(BoundColorWell::areColorWellsActive());
    delete pane;
    EXPECT_FALSE(BoundColorWell::areColorWellsActive());
    EXPECT_FALSE(FontAndColorPanels::shared().isColorPanelClaimed());
}

TEST_F(ElementDisplayTabTest, AnOpacityDragIsOneStepWithALivePercentage)
{
    first->setAlpha(0.25f);
    second->setAlpha(0.25f);
    settle();
    BoundSlider *slider = tab->opacitySlider();
    EXPECT_EQ(slider->value(), 25);
    // Taken before the press, since the handle moves during the drag. Both moves are offsets from
    // this fixed point, so the pointer ends 40 to the right of where it took hold, not 60.
    const QPoint handle = handleCentre(slider);
    send(slider, QEvent::MouseButtonPress, handle);
    EXPECT_EQ(slider->toolTipText(), QStringLiteral("25%"));
    send(slider, QEvent::MouseMove, handle + QPoint(20, 0));
    send(slider, QEvent::MouseMove, handle + QPoint(40, 0));
    // The value reached depends on the slider's width and style, so the test reads it back and
    // compares the tooltip and the second element with it instead of expecting a fixed number.
    const float dragged = first->alpha();
    EXPECT_GT(dragged, 0.25f);
    EXPECT_EQ(slider->toolTipText(), QStringLiteral("%1%").arg(qRound(dragged * 100)));
    send(slider, QEvent::MouseButtonRelease, handle + QPoint(40, 0));
    EXPECT_TRUE(slider->toolTipText().isEmpty());
    EXPECT_EQ(second->alpha(), dragged);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemAlphaActionName"));

    undo()->undo();
    turn();
    EXPECT_EQ(first->alpha(), 0.25f);
    EXPECT_EQ(second->alpha(), 0.25f);
    EXPECT_FALSE(undo()->canUndo()) << "the whole drag was one step";
    EXPECT_EQ(slider->value(), 25);
}

TEST_F(ElementDisplayTabTest, PopUpsShowMixedModesAndWriteTheChosenOne)
{
    first->setFillMode(DisplayItem::SolidFill);
    second->setFillMode(DisplayItem::GradientFill);
    settle();
    BoundPopUpButton *fill = tab->fillModePopUp();
    // Index -1 means no item is chosen, which is what lets the combo box show its placeholder for
    // mixed values.
    EXPECT_EQ(fill->currentIndex(), -1);
    EXPECT_EQ(fill->placeholderText(), ovString(QStringLiteral("MultipleValuesPlaceholder")));

    fill->setCurrentIndex(0);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand to stand for the click.
    Q_EMIT fill->activated(0);
    turn();
    EXPECT_EQ(first->fillMode(), DisplayItem::NoFill);
    EXPECT_EQ(second->fillMode(), DisplayItem::NoFill);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemFillModeActionName"));
    undo()->undo();
    turn();
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(fill->currentIndex(), -1);
}

// The gradient's angle shows with a gradient, and with mixed fills one of
// which may be a gradient; not with no fill or a plain colour.
TEST_F(ElementDisplayTabTest, TheGradientAngleShowsOnlyWhereAGradientMayBe)
{
    const struct
    {
        DisplayItem::FillMode first;
        DisplayItem::FillMode second;
        bool shown;
    } cases[]{
        {DisplayItem::SolidFill, DisplayItem::SolidFill, false},
        {DisplayItem::GradientFill, DisplayItem::GradientFill, true},
        {DisplayItem::NoFill, DisplayItem::NoFill, false},
        {DisplayItem::SolidFill, DisplayItem::GradientFill, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
        first->setFillMode(c.first);
        second->setFillMode(c.second);
        settle();
        // Visibility is asked relative to the tab, so the answer reflects the field's own hiding
        // and not whether the panel's windows are on screen.
        EXPECT_EQ(tab->fillAngleField()->isVisibleTo(tab), c.shown);
    }
}

TEST_F(ElementDisplayTabTest, LengthFieldsWriteEverySelectedElementAndRefuseBadLengths)
{
    const struct
    {
        BoundTextField *field;
        const char *typed;
        // A pointer to the getter lets one loop read a different property for each row, from
        // either element.
        float (DisplayItem::*read)() const;
        float expected; // NaN: refused
        const char *undoName;
    } cases[] = {
        {tab->frameThicknessField(), "3", &DisplayItem::frameThickness, 3, "DisplayItemFrameThicknessActionName"},
        {tab->frameThicknessField(), "-1", &DisplayItem::frameThickness, NAN, nullptr},
        {tab->cornerRadiusField(), "12", &DisplayItem::cornerRadius, 12, "DisplayItemCornerRadiusActionName"},
        {tab->shadowBlurField(), "soft", &DisplayItem::shadowBlur, NAN, nullptr},
        {tab->shadowXOffsetField(), "-4", &DisplayItem::shadowXOffset, -4, "DisplayItemShadowXOffsetActionName"},
        {tab->shadowYOffsetField(), "6", &DisplayItem::shadowYOffset, 6, "DisplayItemShadowYOffsetActionName"},
        {tab->fillAngleField(), "30", &DisplayItem::fillAngle, 30, "DisplayItemFillAngleActionName"},
    };
    // Order matters: "-1" follows "3" on the same field, so a refusal must leave 3 in place. A
    // negative number is refused for the thickness but accepted for a shadow offset, as the -4 row
    // shows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const float before = (first->*c.read)();
        c.field->selectAll();
        QTest::keyClicks(c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(c.field, Qt::Key_Return);
        turn();
        // NaN equals nothing, itself included, so the marker needs isnan(). Leaving the loop pass
        // here also keeps the null undo name of refused rows from being looked up.
        if (std::isnan(c.expected)) {
            EXPECT_EQ((first->*c.read)(), before);
            EXPECT_FALSE(undo()->canUndo());
            continue;
        }
        EXPECT_EQ((first->*c.read)(), c.expected);
        EXPECT_EQ((second->*c.read)(), c.expected);
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName(c.undoName));
        // Must leave nothing to undo, because a refused row that comes next expects canUndo() to
        // be false.
        settle();
    }
}
