/*
 * Runs delete, cut, copy and paste as commands of a calendar window and checks the pages, the
 * clipboard, the alerts and the undo stack afterwards. The answer to an alert is set on the
 * prompter before the command that asks, since the command has run to its end when perform
 * returns. Elements travel in a clipboard format of the program's own, and a single copied element
 * also as pictures for other programs. A paste reads that format back or makes a new element from
 * a foreign picture or text, while contents it refuses must leave the document as it was.
 */
#include "PageEditingFixture.h"

#include "document/DisplayItemPasteboard.h"
#include "document/PictureIndex.h"
#include "editing/PageClipboard.h"
#include "grids/Grid.h"
#include "model/CalendarImage.h"
#include "model/ImagePasteboard.h"
#include "model/UndoActionNames.h"
#include "platform/archive/Archive.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/strings/LocalizedString.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

using PageScope = CalendarLayout::PageScope;

class PageClipboardTest : public PageEditingFixture
{
protected:
    // Counts an element of all pages once for each page it shows on, so the sum is a number of
    // elements only where each belongs to a single page.
    static int elementsOnAllPages(CalendarWindow &window)
    {
        int count = 0;
        for (int page = 0; page < layoutOf(window).layoutPageCount(); ++page)
            count += elementsOnPage(window, page);
        return count;
    }

    // A failed ASSERT_TRUE returns from this function only, not from the calling test, which then
    // goes on with its own checks.
    static void perform(CalendarWindow &window, const char *command)
    {
        ASSERT_TRUE(window.router().perform(QLatin1String(command))) << command;
        EventLoopTurn::finish();
    }

    // A PNG file of one colour.
    QString pictureFile(const QString &name, const QColor &color)
    {
        // The file is written as PNG whatever the name says, and a second call with the same name
        // in one test overwrites the first.
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    static void putOnClipboard(const QVariant &root)
    {
        // The clipboard takes ownership of the data, so it is not deleted here. A root that cannot
        // be encoded goes there as empty bytes.
        auto *data = new QMimeData;
        data->setData(OrvaneDisplayItemPBoardType, Archive::encode(root).value_or(QByteArray()));
        QApplication::clipboard()->setMimeData(data);
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

// The first answer removes the element from this page alone, the third from all pages, and the
// second cancels. The wording follows the interval: 0 asks about the month, 1 about the week and 2
// about the day.
TEST_F(PageClipboardTest, DeleteAndCutAskThisPageOrAllPagesByTheLayoutsInterval)
{
    struct Case
    {
        int interval;
        bool onAllPages;
        const char *command;
        AlertAnswer answer;
        const char *message; // null: no question
        // Elements left on the current page and on the next one.
        int leftHere;
        // Read only for elements on all pages; for the others the next page must be empty in any
        // case.
        int leftThere;
        // Null means that nothing was done: no undo step and, for a cut, nothing copied.
        const char *undoName;
    };
    const std::vector<Case> cases{
        {1, true, "delete:", AlertAnswer::First, "DeleteDisplayItemFromWeek", 0, 1, "DeleteUndoActionName"},
        {1, true, "delete:", AlertAnswer::Third, "DeleteDisplayItemFromWeek", 0, 0, "DeleteUndoActionName"},
        {1, true, "delete:", AlertAnswer::Second, "DeleteDisplayItemFromWeek", 1, 1, nullptr},
        {0, true, "delete:", AlertAnswer::Third, "DeleteDisplayItemFromMonth", 0, 0, "DeleteUndoActionName"},
        {2, true, "cut:", AlertAnswer::First, "CutDisplayItemFromDay", 0, 1, "CutUndoActionName"},
        {0, true, "cut:", AlertAnswer::Second, "CutDisplayItemFromMonth", 1, 1, nullptr},
        // An element of one page goes without a question.
        {1, false, "delete:", AlertAnswer::First, nullptr, 0, 0, "DeleteUndoActionName"},
        {0, false, "cut:", AlertAnswer::First, nullptr, 0, 0, "CutUndoActionName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " interval " + std::to_string(c.interval) + " answer "
                     + std::to_string(int(c.answer)));
        // A single month is enough for daily pages, as the checks look no further than the second
        // page.
        CalendarWindow &window = openWindow(c.interval == 2 ? 1 : 12, c.interval);
        layoutOf(window).setCurrentPage(0);
        Note *note = addNote(window, QRectF(50, 60, 80, 40), c.onAllPages ? PageScope::AllPages : PageScope::CurrentPage);
        select(window, {note});
        settle(window);
        // Replaces what the previous case may have cut; otherwise a cancelled cut would seem to
        // have copied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // The prompter keeps the alerts of earlier cases, so only those after this point are
        // counted.
        const qsizetype asked = prompter.alerts().size();
        if (c.message)
            prompter.answerAlert(c.answer);

        perform(window, c.command);
        EXPECT_EQ(prompter.alerts().size() - asked, c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(prompter.alerts().back().messageText, ovString(QLatin1String(c.message)));
            EXPECT_EQ(prompter.alerts().back().window.data(), static_cast<QWidget *>(&window));
        }
        EXPECT_EQ(elementsOnPage(window, 0), c.leftHere);
        EXPECT_EQ(elementsOnPage(window, 1), c.onAllPages ? c.leftThere : 0);
        UndoManager &undo = *window.document().undoManager();
        // This relies on a set-up that leaves the undo stack empty, or a cancelled case could not
        // show that it added nothing.
        EXPECT_EQ(undo.canUndo(), c.undoName != nullptr);
        if (c.undoName) {
            EXPECT_EQ(undo.undoActionName(), localizedUndoActionName(c.undoName));
        }
        // A cut copies only once it is answered.
        const bool copied = QApplication::clipboard()->mimeData()->hasFormat(OrvaneDisplayItemPBoardType);
        EXPECT_EQ(copied, std::string(c.command) == "cut:" && c.undoName != nullptr);
        if (c.undoName) {
            undo.undo();
            EventLoopTurn::finish();
            EXPECT_EQ(elementsOnPage(window, 0), 1);
        }
    }
}

// The answer applies to the whole selection: the second keeps the unlocked note as well, and the
// first deletes the locked one along with it.
TEST_F(PageClipboardTest, DeletingLockedElementsAsksFirstAndCancelKeepsEverything)
{
    CalendarWindow &window = openWindow();
    Note *locked = addNote(window, QRectF(50, 60, 80, 40));
    Note *free = addNote(window, QRectF(250, 60, 80, 40));
    locked->setLocked(true);
    select(window, {locked, free});
    settle(window);

    prompter.answerAlert(AlertAnswer::Second);
    perform(window, "delete:");
    EXPECT_EQ(prompter.alerts().back().messageText, ovString(QStringLiteral("DeleteLockedItemsTitle")));
    EXPECT_EQ(elementsOnPage(window, 0), 2);
    EXPECT_FALSE(window.document().undoManager()->canUndo());

    prompter.answerAlert(AlertAnswer::First);
    perform(window, "delete:");
    EXPECT_EQ(elementsOnPage(window, 0), 0);
}

// The program's own format is there after each copy. PNG and PDF come with a single element,
// PostScript only while Option is held, and two elements together bring no pictures at all.
TEST_F(PageClipboardTest, CopyOffersPicturesOfOneElementToOtherPrograms)
{
    CalendarWindow &window = openWindow();
    DisplayItem *grid = addMonthGrid(window);
    ASSERT_NE(grid, nullptr);
    Note *note = addNote(window, QRectF(50, 60, 80, 40));
    const auto formats = [] { return QApplication::clipboard()->mimeData()->formats(); };

    select(window, {grid});
    perform(window, "copy:");
    EXPECT_TRUE(formats().contains(OrvaneDisplayItemPBoardType));
    EXPECT_TRUE(formats().contains(QStringLiteral("image/png")));
    EXPECT_TRUE(formats().contains(QStringLiteral("application/pdf")));
    EXPECT_FALSE(formats().contains(QStringLiteral("application/postscript")));
    const QImage picture = QImage::fromData(QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")));
    EXPECT_GE(picture.width(), int(grid->width()));

    {
        // Option counts as held only to the end of this block, so the copy of two elements further
        // down is made without it.
        const ScopedKeyModifiers option(OptionKeyModifier);
        perform(window, "copy:");
    }
    EXPECT_TRUE(formats().contains(QStringLiteral("application/postscript")));

    select(window, {grid, note});
    perform(window, "copy:");
    EXPECT_EQ(formats(), QStringList{OrvaneDisplayItemPBoardType});
}

TEST_F(PageClipboardTest, PicturesTakenAfterTheCopyShowTheElementAsItWasCopied)
{
    CalendarWindow &window = openWindow();
    Note *note = addNote(window, QRectF(50, 60, 80, 40));
    note->setShadowEnabled(false);
    note->setFillColor(QColor(40, 120, 200));
    select(window, {note});
    {
        const ScopedKeyModifiers option(OptionKeyModifier);
        perform(window, "copy:");
    }
    // The element changes before another program asks for its pictures.
    note->setFillColor(QColor(200, 30, 30));
    settle(window);

    const QMimeData &copied = *QApplication::clipboard()->mimeData();
    const QImage picture = QImage::fromData(copied.data(QStringLiteral("image/png")));
    ASSERT_FALSE(picture.isNull());
    // This is the colour at the time of the copy: 40, 120 and 200 are 28, 78 and c8 in
    // hexadecimal. The red set afterwards would give c81e1e.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).name().toStdString(), "#2878c8");
    const QImage tiff = QImage::fromData(copied.data(QStringLiteral("image/tiff")));
    // The two readers may deliver different pixel formats, so both pictures are converted before
    // they are compared.
    EXPECT_TRUE(tiff.convertToFormat(QImage::Format_ARGB32) == picture.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(copied.data(QStringLiteral("application/pdf")).startsWith("%PDF"));
    const QByteArray eps = copied.data(QStringLiteral("application/postscript"));
    EXPECT_TRUE(eps.startsWith("%!PS-Adobe-3.0 EPSF-3.0")) << eps.left(40).toStdString();
    EXPECT_EQ(copied.data(QStringLiteral("application/postscript")), eps) << "made once";
}

// The note is copied from page 0 and pasted on page 1, so what is found there can only come from
// the paste. The third answer puts it on all pages, for which page 5 is the sample.
TEST_F(PageClipboardTest, PasteAlwaysAsksAndSelectsOnlyWhatItMadeWhereItWasCopied)
{
    CalendarWindow &window = openWindow(12, 1);
    layoutOf(window).setCurrentPage(0);
    Note *note = addNote(window, QRectF(50, 60, 80, 40));
    note->setTitle(QStringLiteral("Dentist"));
    select(window, {note});
    perform(window, "copy:");
    layoutOf(window).setCurrentPage(1);
    settle(window);

    // Cancelled: nothing.
    prompter.answerAlert(AlertAnswer::Second);
    perform(window, "paste:");
    EXPECT_EQ(prompter.alerts().back().messageText, ovString(QStringLiteral("PasteDisplayItemIntoWeek")));
    EXPECT_EQ(elementsOnPage(window, 1), 0);
    EXPECT_FALSE(window.document().undoManager()->canUndo());

    prompter.answerAlert(AlertAnswer::Third);
    perform(window, "paste:");
    EXPECT_EQ(elementsOnPage(window, 1), 1);
    EXPECT_EQ(elementsOnPage(window, 5), 1) << "on all pages";
    const QList<DisplayItem *> selected = window.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_NE(selected.first(), note);
    EXPECT_EQ(selected.first()->x(), 50);
    EXPECT_EQ(selected.first()->y(), 60);
    EXPECT_EQ(selected.first()->titleAttributedString().string(), QStringLiteral("Dentist"));
    UndoManager &undo = *window.document().undoManager();
    EXPECT_EQ(undo.undoActionName(), localizedUndoActionName("PasteUndoActionName"));
    undo.undo();
    EventLoopTurn::finish();
    EXPECT_EQ(elementsOnPage(window, 1), 0);
    // A single undo must empty the stack: making the element, putting it on all pages and
    // selecting it may not leave steps of their own.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PageClipboardTest, PasteIntoAnotherDocumentBringsThePicturesUnderFreshNames)
{
    CalendarWindow &source = openWindow();
    Note *picture = addNote(source, QRectF(40, 50, 120, 90));
    picture->changePicture(pictureFile(QStringLiteral("Sun.png"), Qt::yellow));
    settle(source);
    const QString sourceName = picture->backgroundImage()->name();
    ASSERT_FALSE(sourceName.isEmpty());
    select(source, {picture});
    perform(source, "copy:");

    CalendarWindow &target = openWindow();
    settle(target);
    // Taken before the paste, so that finding the pasted name in it would mean the picture took
    // over a name the target already used.
    const QStringList namesBefore = target.document().pictures().names();
    prompter.answerAlert(AlertAnswer::First);
    perform(target, "paste:");
    const QList<DisplayItem *> pasted = target.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(pasted.size(), 1);
    const QString pastedName = pasted.first()->backgroundImage()->name();
    EXPECT_FALSE(namesBefore.contains(pastedName));
    EXPECT_TRUE(target.document().pictures().contains(pastedName));
    EXPECT_EQ(target.document().pictures().imageNamed(pastedName).pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(pasted.first()->x(), 40);
    EXPECT_EQ(target.document().undoManager()->undoActionName(), localizedUndoActionName("PasteUndoActionName"));
}

// A picture pasted into another document is stored there as the file it was
// in its own: a photo stays the very JPEG, a drawing the PNG.
TEST_F(PageClipboardTest, PicturesPastedIntoAnotherDocumentKeepTheirFilesFormat)
{
    // A varied pattern, saved below with loss. Decoding it and saving it again would hardly give
    // the same bytes, so the comparison at the end shows that the file was carried over unchanged.
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    // Called for its path: it writes a black Photo.png into the test's folder, and the JPEG is
    // then saved beside it under the other suffix.
    const QString photoPath = pictureFile(QStringLiteral("Photo.png"), Qt::black).replace(QStringLiteral(".png"), QStringLiteral(".jpg"));
    ASSERT_TRUE(photo.save(photoPath, "JPEG", 80));
    const struct
    {
        QString path;
        QString suffix;
    } cases[]{
        {photoPath, QStringLiteral("jpg")},
        {pictureFile(QStringLiteral("Sun.png"), Qt::yellow), QStringLiteral("png")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CalendarWindow &source = openWindow();
        Note *picture = addNote(source, QRectF(40, 50, 120, 90));
        picture->changePicture(c.path);
        settle(source);
        select(source, {picture});
        perform(source, "copy:");

        CalendarWindow &target = openWindow();
        settle(target);
        prompter.answerAlert(AlertAnswer::First);
        perform(target, "paste:");
        const QList<DisplayItem *> pasted = target.displayItemController().visibleSelectedDisplayItems();
        ASSERT_EQ(pasted.size(), 1);
        // The entry is looked up by the name the picture got in the target, which need not be the
        // one it had in the source.
        const PictureIndex::Entry *stored = target.document().pictures().entry(pasted.first()->backgroundImage()->name());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(QFileInfo(stored->file).suffix(), c.suffix);
        QFile original(c.path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.document().imageFileData(stored->name), original.readAll()) << "the file's own bytes";
    }
}

// A picture 64 pixels wide becomes an element 64 wide, and a text becomes the title of a new
// element. Each paste selects just what it made, so the selection is read again after the second
// one.
TEST_F(PageClipboardTest, PicturesAndTextOfOtherProgramsPasteAsNewElements)
{
    CalendarWindow &window = openWindow();
    settle(window);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QApplication::clipboard()->setImage(image);
    perform(window, "paste:");
    QList<DisplayItem *> made = window.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->width(), 64);
    EXPECT_EQ(made.first()->backgroundImage()->image().pixelColor(3, 3), QColor(Qt::blue));

    QApplication::clipboard()->setText(QStringLiteral("Call the plumber"));
    perform(window, "paste:");
    made = window.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->titleAttributedString().string(), QStringLiteral("Call the plumber"));
}

// Each case must be refused as a whole: an alert says so, one line goes to the log, and the
// elements, the picture names and the undo stack stay as they were.
TEST_F(PageClipboardTest, HostilePayloadsPasteNothingAndTellTheUser)
{
    CalendarWindow &window = openWindow();
    // A well-formed element, so that each case below is refused for its own fault.
    QVariantMap noteForm = addNote(window, QRectF(10, 10, 50, 50))->dictionaryRepresentation();
    // Without this key the paste would leave the form out, as the last part of this test shows.
    noteForm.insert(QStringLiteral("entityName"), NoteDisplayEntity);
    QVariantList tooMany;
    // One more than the limit, each form valid in itself, so that only their number is at fault.
    for (int i = 0; i < DisplayItemPasteboard::MaxElements + 1; ++i)
        tooMany.append(noteForm);
    QVariant deep = QVariantList{};
    // Wraps forty more lists round the empty one, each the only entry of the next.
    for (int level = 0; level < 40; ++level)
        deep = QVariantList{deep};
    const auto withItems = [](const QVariant &items) { return QVariantMap{{QStringLiteral("copiedItems"), items}}; };
    const auto withPicture = [&](const QString &name, const QByteArray &png) {
        return QVariantMap{{QStringLiteral("copiedItems"), QVariantList{noteForm}},
                           {QStringLiteral("copiedImages"),
                            QVariantMap{{name, QVariantMap{{QStringLiteral("name"), name},
                                                           {QStringLiteral("image/png"), png}}}}}};
    };
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A PNG that decodes, so that the case using it is refused for the picture's name and not for
    // its contents.
    const QByteArray goodPng = pasteboardDictionary(image).value(QStringLiteral("image/png")).toByteArray();

    struct Case
    {
        const char *name;
        QVariant root; // invalid: `bytes` go as they are
        // The table gives these an explicit length because the literal has a zero byte inside and
        // would otherwise end after three bytes. The 12 counts four escaped bytes, seven letters
        // and the closing zero.
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"another entity", withItems(QVariantList{QVariantMap{{QStringLiteral("entityName"), QStringLiteral("Calendar")}}}), {}},
        {"an unknown entity", withItems(QVariantList{QVariantMap{{QStringLiteral("entityName"), QStringLiteral("Nothing")}}}), {}},
        {"an event box", withItems(QVariantList{QVariantMap{{QStringLiteral("entityName"), QStringLiteral("EventDisplay")}}}), {}},
        {"a value of the wrong kind",
         withItems(QVariantList{QVariantMap{{QStringLiteral("entityName"), NoteDisplayEntity},
                                            {QStringLiteral("internal"), QVariantMap{{QStringLiteral("x"), QStringLiteral("far")}}}}}),
         {}},
        {"items that are no list", withItems(QStringLiteral("Note")), {}},
        {"no dictionary", QVariantList{noteForm}, {}},
        {"too deep", withItems(QVariantList{deep}), {}},
        {"too many", withItems(tooMany), {}},
        {"damaged bytes", {}, QByteArray("\xa2\x01\xff\x00garbage", 12)},
        {"an undecodable picture", withPicture(QStringLiteral("Sun"), QByteArray("not a png")), {}},
        {"a picture named ../x", withPicture(QStringLiteral("../x"), goodPng), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settle(window);
        const int before = elementsOnAllPages(window);
        const QStringList pictures = window.document().pictures().names();
        // A valid root passes through the encoder, so its bytes are well formed and the fault lies
        // in what they say. Only the damaged bytes are put on the clipboard directly.
        if (c.root.isValid()) {
            putOnClipboard(c.root);
        } else {
            auto *data = new QMimeData;
            data->setData(OrvaneDisplayItemPBoardType, c.bytes);
            QApplication::clipboard()->setMimeData(data);
        }
        // Made anew for each case and before the paste, so the one line counted below is this
        // case's own.
        const LogCapture log;
        prompter.answerAlert(AlertAnswer::First);
        perform(window, "paste:");
        EXPECT_EQ(prompter.alerts().back().messageText, ovString(QStringLiteral("PasteRefusedTitle")));
        EXPECT_EQ(elementsOnAllPages(window), before);
        EXPECT_EQ(window.document().pictures().names(), pictures);
        EXPECT_FALSE(window.document().undoManager()->canUndo());
        EXPECT_EQ(log.linesContaining(QStringLiteral("refused")).size(), 1) << log.lines().join(u'\n').toStdString();
    }

    // A form without an entity is left out with a log line; the rest pastes.
    settle(window);
    // The first form has no entityName and is skipped without the rest being refused, unlike the
    // faults above.
    putOnClipboard(withItems(QVariantList{QVariantMap{{QStringLiteral("internal"), QVariantMap{}}}, noteForm}));
    const LogCapture log;
    const int before = elementsOnAllPages(window);
    prompter.answerAlert(AlertAnswer::First);
    perform(window, "paste:");
    EXPECT_EQ(log.linesContaining(QStringLiteral("entityName undefined")).size(), 1);
    // The first answer pastes on the current page alone, so the sum over all pages grows by one
    // and not by the number of pages.
    EXPECT_EQ(elementsOnAllPages(window), before + 1);
}
