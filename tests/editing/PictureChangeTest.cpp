/*
 * Checks the picture command for each kind of selection: its title, what a cancelled panel leaves
 * behind and which objects take the chosen picture. Each case opens a window with a month grid and
 * a note, selects among them, and performs the command twice through the window's router. The
 * cancelled run has to come first, as it expects nothing to undo.
 */
#include "PageEditingFixture.h"

#include "editing/PictureChange.h"
#include "grids/Grid.h"
#include "model/CalendarImage.h"
#include "model/UndoActionNames.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/strings/LocalizedString.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PictureChangeTest : public PageEditingFixture
{
protected:
    QString pictureFile()
    {
        // One plain colour in a lossless format, so a single pixel compared exactly is enough to
        // recognise the picture later.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        const QString path = m_folder.filePath(QStringLiteral("sky.png"));
        image.save(path, "PNG");
        return path;
    }

private:
    // Removes the picture file along with the fixture.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PictureChangeTest, TheCommandIsNamedForWhatItChangesAndChangesItAsOneStep)
{
    enum Selection { Nothing, TheGrid, ANote, APicture, TwoElements };
    struct Case
    {
        Selection selection;
        const char *titleKey;
    };
    const std::vector<Case> cases{
        {Nothing, "ChangeBackgroundPicture"},
        {TheGrid, "ChangeMonthBackgroundPicture"},
        {ANote, "ChangeNoteBackgroundPicture"},
        {APicture, "ChangePictureBackgroundPicture"},
        {TwoElements, "ChangeGenericPicturePlural"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.titleKey);
        CalendarWindow &window = openWindow();
        Grid *grid = addMonthGrid(window);
        ASSERT_NE(grid, nullptr);
        Note *note = addNote(window, QRectF(50, 50, 80, 40));
        if (c.selection == APicture)
            note->setNoteType(Note::PictureNote);
        // Indexed by Selection, so the order has to match the enum. The note stands twice because
        // APicture is the same note with its type changed above.
        const QList<QList<DisplayItem *>> selections{{}, {grid}, {note}, {note}, {grid, note}};
        select(window, selections[c.selection]);
        // Nothing may be left to undo from here on, or the check after the cancelled panel fails.
        settle(window);
        const CommandState state = window.router().validate(QStringLiteral("changePicture:"));
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.title, ovString(QLatin1String(c.titleKey)));

        // The answer is set before the command runs; no value stands for cancelling.
        prompter.answerOpenPanel(std::nullopt);
        window.router().perform(QStringLiteral("changePicture:"));
        EventLoopTurn::finish();
        EXPECT_FALSE(window.document().undoManager()->canUndo()) << "a cancelled panel changes nothing";
        // In the picture library, or the pictures folder while there is none.
        const QString library = userOrvanePicturesPath(CreateIfMissing::No);
        EXPECT_EQ(prompter.openPanels().back().directory,
                  library.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : library);

        prompter.answerOpenPanel(pictureFile());
        window.router().perform(QStringLiteral("changePicture:"));
        EventLoopTurn::finish();
        // With nothing selected the picture goes to the layout's own background; with two elements
        // each of them has to get it.
        const QList<CalendarImage *> changed = c.selection == Nothing
            ? QList<CalendarImage *>{layoutOf(window).backgroundImage()}
            : c.selection == TheGrid ? QList<CalendarImage *>{grid->backgroundImage()}
            : c.selection == TwoElements ? QList<CalendarImage *>{grid->backgroundImage(), note->backgroundImage()}
                                         : QList<CalendarImage *>{note->backgroundImage()};
        for (CalendarImage *picture : changed) {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->image().pixelColor(1, 1), QColor(Qt::magenta));
        }
        // The undo name is the same for every selection, unlike the command's title.
        EXPECT_EQ(window.document().undoManager()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));
    }
}
