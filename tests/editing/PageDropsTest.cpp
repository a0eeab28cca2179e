/*
 * Tests dropping picture files on a calendar page, and refusing files that hold no usable picture.
 * The fixture writes its files to a temporary folder and sends Qt's drag events straight to the
 * view, in two steps that share one QMimeData: dragOver fills it and enters, drop then finishes.
 * Between the two, tests can check which destination is highlighted; afterwards they check the
 * page, the selection and the undo stack. The last test takes one broken photo through the menu
 * command and element creation as well as through drops.
 */
#include "PageEditingFixture.h"

#include "editing/PageDrops.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "model/UndoActionNames.h"
#include "platform/settings/UserSettings.h"
#include "support/JpegBytes.h"
#include "support/ScopedUserSetting.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

class PageDropsTest : public PageEditingFixture
{
protected:
    // Writes two files whose names contradict their contents, so a check by file extension would
    // get both wrong.
    PageDropsTest()
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::green);
        // Named as no picture: the content decides.
        pngFile = m_folder.filePath(QStringLiteral("holiday.dat"));
        // The format is given explicitly because QImage cannot derive one from the suffix "dat".
        image.save(pngFile, "PNG");
        textFile = m_folder.filePath(QStringLiteral("notes.png"));
        // Closed, and so written out, when it goes out of scope at the end of the constructor.
        QFile text(textFile);
        text.open(QIODevice::WriteOnly);
        text.write("no picture here");
    }

    // Sends the drag's events over the view at a page point, as the window
    // system would; answers whether the view took the drag on entering.
    static bool dragOver(CalendarView &view, const QList<QUrl> &files, const QPointF &pagePoint,
                         Qt::KeyboardModifiers modifiers, QMimeData &data)
    {
        // The later drop reads the files from this same object, so the caller must keep it alive
        // and pass it on.
        data.setUrls(files);
        const QPointF at = view.viewPoint(PagePoint(pagePoint)).value;
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &enter);
        // Sent even if the enter event was refused; the answer below still comes from the enter
        // event alone.
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &move);
        return enter.isAccepted();
    }

    // Expects a dragOver with the same data first, as it sets no files itself. Deferred work is
    // finished before it returns, so callers can check the page at once.
    static bool drop(CalendarView &view, const QPointF &pagePoint, Qt::KeyboardModifiers modifiers, QMimeData &data)
    {
        const QPointF at = view.viewPoint(PagePoint(pagePoint)).value;
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &event);
        EventLoopTurn::finish();
        return event.isAccepted();
    }

    QString pngFile;
    QString textFile;

private:
    // Removes the files with it when the fixture goes. As a member it is ready before the
    // constructor's body asks it for paths.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PageDropsTest, APictureFileGoesWhereTheModifiersAndThePointerSay)
{
    enum class Result { NotePicture, NewPicture, PageBackground, Nothing };
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        // Picks the point: (150, 130) is inside the note, which spans 100 to 220 across and 100 to
        // 180 down, while (400, 400) is on the empty page.
        bool overNote;
        bool picture;
        bool secondFile;
        Result result;
    };
    // Alt makes a new picture even over a note. Meta sets the page's background only away from a
    // note; over one, the note still gets the picture.
    const std::vector<Case> cases{
        {"onto a note", Qt::NoModifier, true, true, false, Result::NotePicture},
        {"Alt over a note", Qt::AltModifier, true, true, false, Result::NewPicture},
        {"onto the empty page", Qt::NoModifier, false, true, false, Result::NewPicture},
        {"Meta over the empty page", Qt::MetaModifier, false, true, false, Result::PageBackground},
        {"Meta over a note", Qt::MetaModifier, true, true, false, Result::NotePicture},
        {"a file that is no picture", Qt::NoModifier, true, false, false, Result::Nothing},
        {"several files, the picture first", Qt::NoModifier, false, true, true, Result::NewPicture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarWindow &window = openWindow();
        clearPage(window);
        Note *note = addNote(window, QRectF(100, 100, 120, 80));
        CalendarView &page = view(window);
        const QPointF point = c.overNote ? QPointF(150, 130) : QPointF(400, 400);
        QList<QUrl> files{QUrl::fromLocalFile(c.picture ? pngFile : textFile)};
        if (c.secondFile)
            files.append(QUrl::fromLocalFile(textFile));
        // Lives across both the drag and the drop, which use the same files.
        QMimeData data;

        const bool taken = dragOver(page, files, point, c.modifiers, data);
        EXPECT_EQ(taken, c.result != Result::Nothing);
        // The highlight must show while the drag is over the page and be gone after the drop,
        // which is why it is checked on both sides of it.
        EXPECT_EQ(note->isHandlingExternalDrag(), c.result == Result::NotePicture) << "the destination is highlighted";
        EXPECT_EQ(layoutOf(window).background().isHandlingExternalDrag(), c.result == Result::PageBackground);

        EXPECT_EQ(drop(page, point, c.modifiers, data), c.result != Result::Nothing);
        EXPECT_FALSE(note->isHandlingExternalDrag());
        const QList<DisplayItem *> onPage = layoutOf(window).displayItemsOnPage(layoutOf(window).currentPage());
        const QList<DisplayItem *> selected = window.displayItemController().visibleSelectedDisplayItems();
        UndoManager &undo = *window.document().undoManager();
        switch (c.result) {
        case Result::NotePicture:
            EXPECT_EQ(onPage.size(), 1);
            // The image is one solid colour, so a single pixel near the corner is enough to tell
            // that it arrived.
            EXPECT_EQ(note->backgroundImage()->image().pixelColor(2, 2), QColor(Qt::green));
            break;
        case Result::NewPicture: {
            // The note plus the new picture. These are assertions because the selected element is
            // used right after.
            ASSERT_EQ(onPage.size(), 2);
            ASSERT_EQ(selected.size(), 1);
            DisplayItem *made = selected.first();
            EXPECT_NE(made, note);
            // The image is 40 pixels wide, and the element takes that width.
            EXPECT_EQ(made->width(), 40);
            // Elements stand on half points.
            EXPECT_NEAR(made->centerX(), point.x(), 0.5);
            EXPECT_NEAR(made->centerY(), point.y(), 0.5);
            EXPECT_EQ(made->backgroundImage()->image().pixelColor(2, 2), QColor(Qt::green));
            break;
        }
        case Result::PageBackground:
            EXPECT_EQ(onPage.size(), 1);
            ASSERT_NE(layoutOf(window).backgroundImage(), nullptr);
            EXPECT_EQ(layoutOf(window).backgroundImage()->image().pixelColor(2, 2), QColor(Qt::green));
            break;
        case Result::Nothing:
            EXPECT_EQ(onPage.size(), 1);
            EXPECT_FALSE(undo.canUndo());
            // Goes on with the next case of the loop, not just out of the switch: with nothing
            // changed there is no action to name or undo.
            continue;
        }
        EXPECT_EQ(undo.undoActionName(), localizedUndoActionName("DragActionName"));
        // One undo must take back the whole drop. For a new picture the count falls from 2 to 1;
        // for the other results it was 1 already.
        undo.undo();
        EventLoopTurn::finish();
        EXPECT_EQ(layoutOf(window).displayItemsOnPage(layoutOf(window).currentPage()).size(), 1);
    }
}

// Calls dragObject directly, without a window. It gives the path of the picture file, or an empty
// string when there is nothing to drag.
TEST_F(PageDropsTest, OnlyLocalFilesThatReadAsPicturesAreDragged)
{
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/sun.png"))});
    EXPECT_TRUE(PageDrops::dragObject(remote).isEmpty());
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(pngFile), QUrl::fromLocalFile(textFile)});
    EXPECT_EQ(PageDrops::dragObject(local), pngFile);
    QMimeData text;
    // The text is the path of a real picture, but plain text is no list of files, so it does not
    // count.
    text.setText(pngFile);
    EXPECT_TRUE(PageDrops::dragObject(text).isEmpty());
}

// The drag is accepted while the file exists, and the file is removed before the drop. Acceptance
// on entering is therefore no promise: the drop must report failure and leave neither an element
// nor an undo step.
TEST_F(PageDropsTest, APictureGoneBeforeTheDropChangesNothing)
{
    CalendarWindow &window = openWindow();
    clearPage(window);
    QMimeData data;
    ASSERT_TRUE(dragOver(view(window), {QUrl::fromLocalFile(pngFile)}, QPointF(300, 300), Qt::NoModifier, data));
    QFile::remove(pngFile);
    EXPECT_FALSE(drop(view(window), QPointF(300, 300), Qt::NoModifier, data));
    EXPECT_TRUE(layoutOf(window).displayItems().isEmpty());
    EXPECT_FALSE(window.document().undoManager()->canUndo());
}

namespace {

// A photo whose quantisation table names a table no file may: its header
// reads, its pixels never do.
QString unreadablePhoto(const QString &path)
{
    QImage pixels(64, 48, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    QFile file(path);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(JpegBytes::withUnreadableTable(JpegBytes::of(pixels)));
    return path;
}

} // namespace

// A photo that does not decode is refused at every way a user gives one,
// in an alert that names its file and tells why, and nothing changes:
// before, Change Picture closed its panel and kept the old picture, and a
// drop did nothing, each saying nothing.
TEST_F(PageDropsTest, AnUnreadablePhotoIsRefusedNamingItAtEveryWayIn)
{
    QTemporaryDir folder;
    const QString broken = unreadablePhoto(folder.filePath(QStringLiteral("Broken.jpg")));
    enum class Way { ChangePicture, InsertPicture, DropOntoANote, DropOntoThePage };
    for (const Way way : {Way::ChangePicture, Way::InsertPicture, Way::DropOntoANote, Way::DropOntoThePage}) {
        SCOPED_TRACE(int(way));
        CalendarWindow &window = openWindow();
        clearPage(window);
        // Present in all four ways, so the single element counted at the end is this note, and a
        // picture added by mistake would make it two.
        Note *note = addNote(window, QRectF(100, 100, 120, 80));
        note->setNoteType(Note::PictureNote);
        settle(window);
        // The prompter keeps its alerts from one round to the next, so each round checks for
        // exactly one more than before.
        const size_t alertsBefore = prompter.alerts().size();
        QMimeData data;
        switch (way) {
        case Way::ChangePicture:
            select(window, {note});
            // Both answers are queued before the command, which asks for the file and then shows
            // the alert before it returns.
            prompter.answerOpenPanel(broken);
            prompter.answerAlert(AlertAnswer::First);
            window.router().perform(QStringLiteral("changePicture:"));
            break;
        case Way::InsertPicture: {
            const ScopedUserSetting asks(OVPictureShowOpenPanel);
            // The setting is turned on so that adding a picture asks for a file, which is how the
            // broken one gets in.
            UserSettings::standard().setBool(true, OVPictureShowOpenPanel);
            prompter.answerOpenPanel(broken);
            prompter.answerAlert(AlertAnswer::First);
            EXPECT_FALSE(window.document().elementCreation().addDisplayItemOfType(ElementType::Picture));
            break;
        }
        case Way::DropOntoANote:
        case Way::DropOntoThePage: {
            const QPointF point = way == Way::DropOntoANote ? QPointF(150, 130) : QPointF(400, 400);
            // The drag is taken because entering does not find the damage; only the drop fails,
            // and it raises the alert.
            ASSERT_TRUE(dragOver(view(window), {QUrl::fromLocalFile(broken)}, point, Qt::NoModifier, data))
                << "its header reads as a picture's";
            prompter.answerAlert(AlertAnswer::First);
            EXPECT_FALSE(drop(view(window), point, Qt::NoModifier, data));
            break;
        }
        }
        EventLoopTurn::finish();
        // Must stop the test if no alert came, since the last alert is read next.
        ASSERT_EQ(prompter.alerts().size(), alertsBefore + 1);
        const AlertRequest &alert = prompter.alerts().back();
        // The alert shows the bare file name in curly quotes, not the whole path.
        EXPECT_TRUE(alert.messageText.contains(QStringLiteral("\u201cBroken.jpg\u201d"))) << qPrintable(alert.messageText);
        EXPECT_FALSE(alert.informativeText.isEmpty());
        // The note had no picture to begin with, so an empty name means none was set.
        EXPECT_TRUE(note->backgroundImage()->name().isEmpty());
        EXPECT_EQ(layoutOf(window).displayItemsOnPage(layoutOf(window).currentPage()).size(), 1);
        EXPECT_FALSE(window.document().undoManager()->canUndo());
        // The document's picture store must stay empty too: a photo that was refused may not leave
        // its data behind without an element using it.
        EXPECT_TRUE(window.document().pictures().names().isEmpty()) << "nothing of it kept";
    }
}
