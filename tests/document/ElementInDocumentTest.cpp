#include "LayoutFixture.h"
#include "document/DocumentConstants.h"
#include "model/ArchivedAppearance.h"
#include "elements/html/HtmlConstants.h"
#include "elements/items/Note.h"
#include "support/NewNote.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenString.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "platform/notify/NotificationCenter.h"
#include "support/WidgetTitleEditorHost.h"

#include <QMimeData>
#include <QTest>
#include <QTemporaryDir>

namespace {

// Page elements on the monthly layout of a document, where they reach their
// calendar and its document.
class ElementInDocumentTest : public LayoutTest
{
protected:
    Note *newNote(Note::NoteType type)
    {
        auto *note = context()->insertNewObject<Note>(NoteDisplayEntity);
        layout->addDisplayItemsObject(note, CalendarLayout::PageScope::AllPages);
        setUpAsNewNote(*note, type);
        settle();
        return note;
    }

    QList<Event *> eventsTitled(const QString &title)
    {
        QList<Event *> found;
        for (ManagedObject *object : calendar->allEvents()) {
            auto *event = dynamic_cast<Event *>(object);
            if (event && event->title() == title)
                found << event;
        }
        return found;
    }

    // A 40 by 25 picture file.
    QString pictureFile()
    {
        QImage picture(40, 25, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = folder.filePath(QStringLiteral("leaf.png"));
        picture.save(path);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ElementInDocumentTest, TheSavedLookOfANoteTypeWinsOverTheBuiltInOne)
{
    Note *model = newNote(Note::TextNote);
    model->setFillColor(Qt::cyan);
    model->setCornerRadius(12);
    calendar->setDefaultNoteAppearanceData(archivedAppearance(model->defaultAppearanceDictionary()),
                                           AppearanceDefaultScope::DocumentOnly);

    Note *note = newNote(Note::TextNote);
    EXPECT_EQ(note->fillColor(), QColor(Qt::cyan));
    EXPECT_FLOAT_EQ(note->cornerRadius(), 12);
    note->setFillColor(Qt::red);
    note->restoreToDefaultAppearance();
    EXPECT_EQ(note->fillColor(), QColor(Qt::cyan));

    Note *picture = newNote(Note::PictureNote);
    EXPECT_EQ(picture->fillMode(), DisplayItem::NoFill) << "pictures have a saved look of their own";
    calendar->setDefaultPictureAppearanceData(QByteArray("damaged"), AppearanceDefaultScope::DocumentOnly);
    picture->setCornerRadius(9);
    picture->restoreToDefaultAppearance();
    EXPECT_NE(picture->cornerRadius(), 9) << "a look that does not read gives way to the program's own";
    EXPECT_EQ(picture->fillMode(), DisplayItem::NoFill);
}

TEST_F(ElementInDocumentTest, TitleTokensShowThePagesDateAndRedrawWhenThePageChanges)
{
    Note *note = newNote(Note::TextNote);
    AttributedString title(QStringLiteral("Month: "));
    appendToken(title, OVDateToken::monthToken());
    note->setTitleAttributedString(title);
    EXPECT_TRUE(note->titleContainsDateTokens());
    EXPECT_EQ(note->titleCalendarDate(), layout->currentPageStartDate());
    QString shown = note->titleForDisplay().string();
    shown.remove(QChar(0x0001));
    EXPECT_EQ(shown, QStringLiteral("Month: ") + calendar->monthName(1));

    layout->setCurrentPage(1);
    EXPECT_TRUE(note->titleForDisplay().string().contains(calendar->monthName(2)));
    settle();
    note->redraw().markCacheCurrent();
    note->calendarLayoutCurrentPageStartDateChanged();
    EXPECT_TRUE(note->redraw().cacheIsStale());

    Note *plain = newNote(Note::TextNote);
    plain->redraw().markCacheCurrent();
    plain->calendarLayoutCurrentPageStartDateChanged();
    EXPECT_FALSE(plain->redraw().cacheIsStale()) << "a title without dates stays as drawn";
}

TEST_F(ElementInDocumentTest, EventSelectionAndTheEventClipboardGoThroughTheCalendar)
{
    DisplayItem *element = newElement();
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), CalendarDate(2008, 1, 14));
    CalendarEvent *walk = newEvent(QStringLiteral("Walk"), CalendarDate(2008, 1, 15));
    element->selectEvent(lunch, SelectionChange::Replace);
    element->selectEvent(walk, SelectionChange::Add);
    EXPECT_TRUE(document.isEventSelected(lunch));
    EXPECT_TRUE(element->isEventSelected(walk));
    EXPECT_FALSE(element->isOnlyEventSelected(walk));
    element->unselectEvent(lunch);
    EXPECT_TRUE(element->isOnlyEventSelected(walk));
    EXPECT_FALSE(element->isCalendarViewFocused());

    QMimeData clipboard;
    EXPECT_FALSE(element->canPasteEventsFromPasteboard(&clipboard));
    element->copyEvents({lunch}, &clipboard);
    EXPECT_TRUE(element->canPasteEventsFromPasteboard(&clipboard));
    const QList<ManagedObject *> pasted = element->pasteEventsOnDate(CalendarDate(2008, 2, 20), &clipboard);
    ASSERT_EQ(pasted.size(), 1);
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("PasteUndoActionName"));
    const auto *copy = dynamic_cast<CalendarEvent *>(pasted.first());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->title(), QStringLiteral("Lunch"));
    EXPECT_EQ(copy->startDate().dateOnlyInt(), CalendarDate(2008, 2, 20).dateOnlyInt());
    EXPECT_TRUE(element->isOnlyEventSelected(copy));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(eventsTitled(QStringLiteral("Lunch")).size(), 1);

    settle();
    element->cutEvents({walk}, &clipboard);
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("CutUndoActionName"));
    EXPECT_TRUE(eventsTitled(QStringLiteral("Walk")).isEmpty());
    EXPECT_FALSE(element->isEventSelected(walk));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(eventsTitled(QStringLiteral("Walk")).size(), 1);

    settle();
    element->deleteEvents({lunch});
    EventLoopTurn::finish();
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DeleteUndoActionName"));
    EXPECT_TRUE(eventsTitled(QStringLiteral("Lunch")).isEmpty());
}

TEST_F(ElementInDocumentTest, APictureFileDroppedOnAnElementSelectsItAndBecomesItsPicture)
{
    DisplayItem *element = newElement();
    EXPECT_EQ(element->dragDestinationAtPoint(QPointF(5, 5)), element);
    int wantsSelected = 0;
    const NotificationObserver selection = NotificationCenter::defaultCenter().addObserver(
        DisplayItemWantsSelectedNotification, static_cast<const ManagedObject *>(element),
        [&](const Notification &) { ++wantsSelected; });

    const auto drag = [](const QVariant &object, DragObjectType type) {
        return ExternalDrag{object, type, PagePoint(5, 5), Qt::NoModifier};
    };
    const auto otherType = DragObjectType(7);
    element->dragEnteredWithObject(drag(QStringLiteral("anything"), otherType));
    EXPECT_TRUE(element->isHandlingExternalDrag());
    element->performDragWithObject(drag(QStringLiteral("anything"), otherType));
    EXPECT_FALSE(element->isHandlingExternalDrag());
    EXPECT_EQ(wantsSelected, 0);
    EXPECT_TRUE(element->backgroundImage()->name().isEmpty());

    const QSizeF before = element->geometry().visBounds().size();
    element->sizeToPicture();
    EXPECT_EQ(element->geometry().visBounds().size(), before) << "no picture, no size";

    element->dragEnteredWithObject(drag(pictureFile(), DragObjectType::ImageFilePath));
    element->performDragWithObject(drag(pictureFile(), DragObjectType::ImageFilePath));
    EXPECT_FALSE(element->isHandlingExternalDrag());
    EXPECT_EQ(wantsSelected, 1);
    EXPECT_FALSE(element->backgroundImage()->name().isEmpty());
    ASSERT_TRUE(element->canSizeToPicture());
    element->sizeToPicture();
    const QSizeF native = element->backgroundImage()->nativeImageSize();
    EXPECT_NEAR(element->geometry().visBounds().width(), native.width(), 1e-4);
    EXPECT_NEAR(element->geometry().visBounds().height(), native.height(), 1e-4);

    element->dragEnteredWithObject(drag(QVariant(), DragObjectType::ImageFilePath));
    element->dragExited();
    EXPECT_FALSE(element->isHandlingExternalDrag());
}

TEST_F(ElementInDocumentTest, APictureElementPublishesItsPictureAsItShowsIt)
{
    Note *picture = newNote(Note::PictureNote);
    picture->changePicture(pictureFile());
    QVariantMap options{{HtmlSavePathKey, folder.path()}, {HtmlImageLinkPathAndPrefixKey, QStringLiteral("page_1")}};
    const QString html = picture->htmlRepresentation(options);
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"page_1_picture.png\" alt=\"\">"))) << html.toStdString();
    const QImage written(folder.filePath(QStringLiteral("page_1_picture.png")));
    ASSERT_EQ(written.size(), QSize(200, 200)) << "the note's box, the picture centred in it";
    EXPECT_EQ(written.pixelColor(100, 100), QColor(Qt::darkGreen));
    EXPECT_EQ(written.pixelColor(5, 5).alpha(), 0);
}

// A grid edits the titles of the events it shows with the same editor.
TEST_F(ElementInDocumentTest, AnEventsTitleIsEditedInPlaceAsOneStepOfTheEvent)
{
    DisplayItem *element = newElement();
    CalendarEvent *lunch = newEvent(QStringLiteral("Lunch"), CalendarDate(2008, 1, 14));
    WidgetTitleEditorHost host;
    OVDateTokenTextView *editor =
        element->titleEditing().beginTitleEditor(host, QRectF(5, 5, 80, 20), lunch, TitleSelection::Caret);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(element->isOnlyEventSelected(lunch));
    EXPECT_EQ(editor->selectedRange().length, 0) << "an edit begun by a click selects nothing";
    element->titleEditing().beginTitleEditor(host, QRectF(5, 5, 80, 20), lunch, TitleSelection::All);
    EXPECT_EQ(editor->selectedRange().length, 5) << "the title selected whole when asked";
    QTest::keyClicks(editor, QStringLiteral("Brunch"));
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EventLoopTurn::finish();
    EXPECT_EQ(lunch->title(), QStringLiteral("Brunch"));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventEditTitleActionName"));
    EXPECT_TRUE(element->title().isEmpty()) << "the element's own title is untouched";

    element->titleEditing().beginTitleEditor(host, QRectF(5, 5, 80, 20), lunch, TitleSelection::Caret);
    QTest::keyClicks(editor, QStringLiteral("x"));
    settle();
    context()->deleteObject(lunch);
    EventLoopTurn::finish();
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EventLoopTurn::finish();
    EXPECT_FALSE(element->titleEditing().isEditingTitle());
    EXPECT_EQ(lunch->title(), QStringLiteral("Brunch")) << "nothing written to a deleted event";
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "the deletion was the only step";
}

} // namespace
