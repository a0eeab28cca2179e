/*
 * Works the look and picture controls of the event pane as a user would, then checks the model,
 * the widgets and the undo stack. The fixture puts two events in a document, selects them and
 * hands the document to a controller; the tests build their tabs on that controller. Edits arrive
 * as clicks, keys, drops or direct model calls, and the event loop turn is finished before results
 * are read. Undo is then walked back, in several tests until nothing is left, which shows how many
 * steps an edit made.
 */
#include "document/LayoutFixture.h"

#include "model/CalendarImage.h"
#include "model/RecurringEvent.h"
#include "model/ModelConstants.h"
#include "model/UndoActionNames.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundTextField.h"
#include "panels/EventDisplayTab.h"
#include "panels/EventTitleLookControls.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PictureWell.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/text/ParagraphStyle.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFontComboBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Two selected events; the event pane's Display and Picture tabs write each
// look attribute to both as one named step.
class EventDisplayTabTest : public LayoutTest
{
protected:
    // The first test expects canUndo() to be false after a single undo, so making and selecting
    // the events here must leave no step behind once settle() returns.
    EventDisplayTabTest()
    {
        first = newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 3, 10));
        second = newEvent(QStringLiteral("Party"), CalendarDate(2008, 3, 12));
        controller.setDocument(&document);
        document.setSelectedEvents({first, second});
        settle();
    }

    CalendarEvent *first = nullptr;
    CalendarEvent *second = nullptr;
    // Tabs are locals of the test bodies, so they are destroyed before the controller they were
    // built on.
    PanelActiveDocumentController controller;
};

TEST_F(EventDisplayTabTest, EachControlWritesBothEventsAsOneNamedStep)
{
    EventDisplayTab display(controller);
    EventImageTab picture(controller);
    // A row holds a user's gesture, a reader for the attribute it writes, and the undo name
    // expected. The readers return QVariant so that flags, lengths and an enumeration can go
    // through the same loop.
    const struct
    {
        const char *name;
        std::function<void()> edit;
        std::function<QVariant(const Event &)> read;
        QString undoName;
    } cases[] = {
        {"shadow", [&] { QTest::mouseClick(display.shadowBox(), Qt::LeftButton); },
         [](const Event &event) { return QVariant(event.shadowEnabled()); }, QStringLiteral("Show or Hide Event Shadow")},
        {"blur",
         [&] {
             display.shadowBlurField()->setText(QStringLiteral("6 pt"));
             QTest::keyClick(display.shadowBlurField(), Qt::Key_Return);
         },
         [](const Event &event) { return QVariant(event.shadowBlur()); }, QStringLiteral("Change Event Shadow Blur")},
        {"font size",
         [&] {
             QSpinBox *size = display.titleLook()->sizeField();
             // Adding 7 to the size shown, rather than setting a fixed size, makes a real change
             // whatever the default font is. QSpinBox::setValue() does not emit editingFinished,
             // so the signal is sent by hand.
             size->setValue(size->value() + 7);
             Q_EMIT size->editingFinished();
         },
         [](const Event &event) { return QVariant(event.font().value_or(QFont()).pointSizeF()); },
         QStringLiteral("Change Font")},
        {"alignment",
         [&] { QTest::mouseClick(display.titleLook()->alignmentButton(TextAlignment::Center), Qt::LeftButton); },
         [](const Event &event) { return QVariant(int(event.textAlignment())); }, QStringLiteral("Change Alignment")},
        {"picture width",
         [&] {
             // The field is found by its object name; if the tab renames it, findChild() returns
             // null and this row breaks.
             auto *field = picture.findChild<BoundTextField *>(QStringLiteral("imageWidth"));
             field->setText(QStringLiteral("40 pt"));
             QTest::keyClick(field, Qt::Key_Return);
         },
         [](const Event &event) { return QVariant(event.imageWidth()); }, QStringLiteral("Change Event Picture Width")},
    };
    for (const auto &[name, edit, read, undoName] : cases) {
        SCOPED_TRACE(name);
        // Read from the first event alone, yet compared with both after the undo. That works
        // because the two events start with the same look.
        const QVariant before = read(*first);
        edit();
        EventLoopTurn::finish();
        // Both events start alike, so the equality on the next line would also hold for a control
        // that did nothing. This check rules that out.
        EXPECT_NE(read(*first), before);
        EXPECT_EQ(read(*second), read(*first));
        EXPECT_EQ(undo()->undoActionName(), undoName);
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(read(*first), before);
        EXPECT_EQ(read(*second), before);
        // One undo has to empty the stack. Had the two events been written as two steps, one would
        // still be left here, and the next row would start on a changed event.
        EXPECT_FALSE(undo()->canUndo());
    }
}

// Titles of other fonts and alignments show no font and no alignment; the
// same ones show theirs.
TEST_F(EventDisplayTabTest, TitlesThatDifferShowNoFontAndNoAlignment)
{
    EventDisplayTab display(controller);
    EventTitleLookControls *look = display.titleLook();
    // Unstyled titles lie as the writing direction lays them, as the element pane shows.
    first->changeTextAlignmentTo(TextAlignment::Natural);
    second->changeTextAlignmentTo(TextAlignment::Natural);
    settle();
    // Natural has no button of its own in this check: it shows as Left, which is where a
    // left-to-right writing direction puts the text.
    EXPECT_TRUE(look->alignmentButton(TextAlignment::Left)->isChecked());

    first->changeTextAlignmentTo(TextAlignment::Right);
    second->changeTextAlignmentTo(TextAlignment::Right);
    first->changeFontTo(QFont(QStringLiteral("DejaVu Sans"), 15));
    second->changeFontTo(QFont(QStringLiteral("DejaVu Sans"), 15));
    settle();
    EXPECT_EQ(look->sizeField()->value(), 15);
    EXPECT_TRUE(look->alignmentButton(TextAlignment::Right)->isChecked());

    // The second event alone changes, so the selection now mixes Right at 15 points with Center at
    // 22.
    second->changeTextAlignmentTo(TextAlignment::Center);
    second->changeFontTo(QFont(QStringLiteral("DejaVu Sans"), 22));
    settle();
    // An index of -1 is how QComboBox says that no item is current.
    EXPECT_EQ(look->fontPopUp()->currentIndex(), -1);
    // The text is checked and not value(), because a spin box holds a number even while it shows
    // nothing.
    EXPECT_TRUE(look->sizeField()->text().isEmpty());
    // Right and Center are each true of one of the two events, so neither may stay checked for the
    // pair.
    for (const TextAlignment alignment :
         {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right, TextAlignment::Justified})
        EXPECT_FALSE(look->alignmentButton(alignment)->isChecked());
}

// A repeating event among them: the series question comes first, and Cancel
// changes nothing and leaves no step.
TEST_F(EventDisplayTabTest, AlignmentAsksAboutASeriesAndCancelLeavesNoStep)
{
    first->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}});
    settle();
    // Setting the repeat is itself undoable, so the stack is cleared; canUndo() below then speaks
    // of the click alone.
    undo()->removeAllActions();
    ScriptedPrompter prompter;
    const ScopedPrompter answers(prompter);
    EventDisplayTab display(controller);
    QToolButton *right = display.titleLook()->alignmentButton(TextAlignment::Right);
    const TextAlignment before = first->textAlignment();

    // The answer is queued before the click, because the click itself raises the alert.
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    QTest::mouseClick(right, Qt::LeftButton);
    EventLoopTurn::finish();
    // Two events are selected but just one of them repeats, and the question is asked once.
    EXPECT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(first->textAlignment(), before);
    EXPECT_FALSE(undo()->canUndo());
    // A click toggles a checkable button before the model has agreed to the change, so after
    // Cancel the pane has to set the button back.
    EXPECT_FALSE(right->isChecked());

    prompter.answerAlertWithButton(QStringLiteral("OK"));
    QTest::mouseClick(right, Qt::LeftButton);
    EventLoopTurn::finish();
    EXPECT_EQ(first->textAlignment(), TextAlignment::Right);
    // The second event does not repeat, but it is written together with the series once the
    // question is answered.
    EXPECT_EQ(second->textAlignment(), TextAlignment::Right);
    EXPECT_TRUE(right->isChecked());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Alignment"));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(first->textAlignment(), before);
    // A single undo took back the whole answered change, and the cancelled attempt before it left
    // nothing on the stack either.
    EXPECT_FALSE(undo()->canUndo());
}

// Events without a picture take one from the well: the picture and a box in
// its proportions, for both, as one step that undoes whole.
TEST_F(EventDisplayTabTest, ThePictureWellGivesEveryEventThePictureAsOneStep)
{
    EventImageTab tab(controller);
    PictureWell *well = tab.pictureWell();
    ASSERT_EQ(first->image(), nullptr);
    ASSERT_TRUE(well->isEnabled()) << "events without a picture take one";
    QTemporaryDir folder;
    // The sides are 40 by 20, a ratio of 2 to 1, so the box expected below is twice as wide as its
    // default height. PNG keeps colours exactly, which lets single pixels be compared.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(path));

    ASSERT_TRUE(well->takePictureFile(path));
    EventLoopTurn::finish();
    for (const Event *event : {static_cast<Event *>(first), static_cast<Event *>(second)}) {
        // The cast gives null both for a missing picture and for one of another class, so the
        // assertion after it covers the two cases and guards the use of the pointer.
        const auto *picture = dynamic_cast<CalendarImage *>(event->image());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().pixelColor(1, 1), QColor(Qt::red));
        EXPECT_EQ(event->imageDrawSize(), QSizeF(2 * Event::DefaultPictureBoxHeight, Event::DefaultPictureBoxHeight));
    }
    EXPECT_EQ(well->shownImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));

    // Taken away, the picture takes its box along, in the same step.
    well->setFocus();
    QTest::keyClick(well, Qt::Key_Delete);
    EventLoopTurn::finish();
    // With no picture the fields read as a zero length with its unit, not as blank.
    for (const char *field : {"imageWidth", "imageHeight"})
        EXPECT_EQ(tab.findChild<BoundTextField *>(QLatin1String(field))->text(), QStringLiteral("0.0 pt")) << field;
    EXPECT_EQ(first->imageDrawSize(), QSizeF(0, 0));
    EXPECT_EQ(second->imageDrawSize(), QSizeF(0, 0));
    // The first undo brings back the removed picture together with its box; the second, further
    // down, takes back the giving of the picture.
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(second->imageDrawSize(), QSizeF(2 * Event::DefaultPictureBoxHeight, Event::DefaultPictureBoxHeight));
    EXPECT_EQ(well->shownImage().pixelColor(1, 1), QColor(Qt::red));

    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(first->image(), nullptr);
    EXPECT_EQ(second->image(), nullptr);
    EXPECT_EQ(first->imageWidth(), 0.0f);
    EXPECT_TRUE(well->shownImage().isNull());
    // Giving and removing the picture made exactly two steps, so two undos leave the stack empty.
    EXPECT_FALSE(undo()->canUndo());
}

// An occurrence shows its series' look, which is what the grids draw, not
// the copy it was made with.
TEST_F(EventDisplayTabTest, AnOccurrenceShowsItsSeriesLook)
{
    first->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}});
    settle();
    // The look is set after a settle(), not along with the repeat, so an occurrence already made
    // by then carries the old look in its own copy.
    first->setShadowEnabled(true);
    first->setImageWidth(40);
    settle();
    // QList::value() gives a null pointer for an empty list instead of failing, and the assertion
    // below catches it.
    Event *occurrence = first->ovRecurringEvents().value(0);
    ASSERT_NE(occurrence, nullptr);
    document.setSelectedEvents({occurrence});
    settle();
    EventDisplayTab display(controller);
    EventImageTab picture(controller);
    EXPECT_EQ(display.shadowBox()->checkState(), Qt::Checked);
    EXPECT_EQ(picture.findChild<BoundTextField *>(QStringLiteral("imageWidth"))->text(), QStringLiteral("40.0 pt"));

    // The pane follows the series' look changed elsewhere, and its undo.
    first->setShadowEnabled(false);
    first->setImageWidth(55);
    EventLoopTurn::finish();
    EXPECT_EQ(display.shadowBox()->checkState(), Qt::Unchecked);
    EXPECT_EQ(picture.findChild<BoundTextField *>(QStringLiteral("imageWidth"))->text(), QStringLiteral("55.0 pt"));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(display.shadowBox()->checkState(), Qt::Checked);
    EXPECT_EQ(picture.findChild<BoundTextField *>(QStringLiteral("imageWidth"))->text(), QStringLiteral("40.0 pt"));

    // A picture given through the occurrence is the series'.
    QTemporaryDir folder;
    QImage green(20, 20, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString path = folder.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(green.save(path));
    ASSERT_TRUE(picture.pictureWell()->takePictureFile(path));
    EventLoopTurn::finish();
    ASSERT_NE(first->image(), nullptr);
    // The pointers are compared: the occurrence hands out the very picture object of its series,
    // not an equal copy.
    EXPECT_EQ(occurrence->image(), first->image());
}

// A picture given through an occurrence is the series' own: the well shows
// it at once, and the one before it (or none) again on undo, with the
// occurrence still selected.
TEST_F(EventDisplayTabTest, TheWellFollowsAPictureGivenThroughAnOccurrence)
{
    QTemporaryDir folder;
    // Writes a plain 20 by 20 picture and returns its path. It checks with EXPECT, because the
    // ASSERT macros return without a value and cannot be used in a function that returns one.
    const auto pictureFile = [&folder](const QString &name, Qt::GlobalColor color) {
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    };
    const QString blue = pictureFile(QStringLiteral("blue.png"), Qt::blue);
    const QString green = pictureFile(QStringLiteral("green.png"), Qt::green);
    // Sends the drag enter before the drop, the order in which a real drag arrives. sendEvent()
    // delivers at once, so the mime data on the stack outlives both events.
    const auto dropOn = [](PictureWell *well, const QString &path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint middle = well->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &enter);
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
    // The clipboard receives the pixels and no file path, so pasting exercises a different kind of
    // input from the drop, which carries a URL.
    const auto pasteInto = [](PictureWell *well, const QString &path) {
        QApplication::clipboard()->setImage(QImage(path));
        well->setFocus();
        QTest::keyClick(well, Qt::Key_V, Qt::ControlModifier);
    };
    // An invalid colour, equal to what shown() returns for an empty well.
    const QColor none;
    const struct
    {
        const char *name;
        bool seriesHadPicture;
        std::function<void(PictureWell *, const QString &)> give;
    } cases[] = {
        {"dropped on a series without a picture", false, dropOn},
        {"pasted on a series without a picture", false, pasteInto},
        {"dropped over the series' picture", true, dropOn},
        {"pasted over the series' picture", true, pasteInto},
    };
    for (const auto &[name, seriesHadPicture, give] : cases) {
        SCOPED_TRACE(name);
        // A new series per row keeps the picture and occurrences of one case out of the next.
        CalendarEvent *master = newEvent(QStringLiteral("Choir"), CalendarDate(2008, 3, 4));
        master->setRecurrenceValues(
            QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}});
        if (seriesHadPicture)
            master->changePicture(blue);
        // The blue picture is settled as part of the setup, before the green one is given, so that
        // the undo below goes back to blue and not to an empty well.
        settle();
        Event *occurrence = master->ovRecurringEvents().value(1);
        ASSERT_NE(occurrence, nullptr);
        document.setSelectedEvents({occurrence});
        settle();
        EventImageTab tab(controller);
        PictureWell *well = tab.pictureWell();
        const auto shown = [well] {
            const QImage image = well->shownImage();
            return image.isNull() ? QColor() : image.pixelColor(5, 5);
        };
        const QColor before = seriesHadPicture ? QColor(Qt::blue) : none;
        ASSERT_EQ(shown(), before);

        give(well, green);
        EventLoopTurn::finish();
        ASSERT_NE(master->image(), nullptr);
        EXPECT_EQ(shown(), QColor(Qt::green));

        undo()->undo();
        EventLoopTurn::finish();
        // If undo changed the selection, the well would be showing something else and the colour
        // check after this would prove nothing about the occurrence.
        ASSERT_EQ(document.selectedEvents(), QList<ManagedObject *>{occurrence});
        EXPECT_EQ(shown(), before);
        undo()->redo();
        EventLoopTurn::finish();
        EXPECT_EQ(shown(), QColor(Qt::green));
    }
}

} // namespace
