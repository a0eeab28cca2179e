#include "PageEditingFixture.h"

#include "editing/PageViewHooks.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "platform/text/TextConstants.h"

#include <QFont>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

namespace {

// The box of the dark pixels of `image` inside `area`: the ink of black text.
QRect inkBounds(const QImage &image, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TitleEditorZoomTest : public PageEditingFixture
{
protected:
    // A note whose title is "Hg" in a 24-point font, on an emptied page.
    Note *titledNote(CalendarWindow &window)
    {
        clearPage(window);
        Note *note = addNote(window, QRectF(60, 80, 220, 90));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(24);
        titleFont = font;
        note->setTitleAttributedString(AttributedString(QStringLiteral("Hg"), {{FontAttributeName, font}}));
        settle(window);
        return note;
    }

    QFont titleFont;
};

TEST_F(TitleEditorZoomTest, TheEditedTitleShowsAsLargeAsThePageDrawsIt)
{
    // The caret as an input method sees it, at each zoom.
    QList<QRectF> caretForInput;
    for (const double percent : {100.0, 200.0}) {
        SCOPED_TRACE(percent);
        CalendarWindow &window = openWindow();
        Note *note = titledNote(window);
        layoutOf(window).setScale(percent);
        settle(window);
        CalendarView &page = view(window);
        PageViewHooks &hooks = page.hooks();
        const QRect noteArea = hooks.viewRectFromPageRect(QRectF(60, 80, 220, 90)).adjusted(4, 4, -4, -4);
        const QRect drawn = inkBounds(page.grab().toImage(), noteArea);
        ASSERT_FALSE(drawn.isEmpty());

        OVDateTokenTextView *editor = note->editTitleInView(hooks, TitleSelection::Caret);
        ASSERT_NE(editor, nullptr);
        // Only the letters count, not the caret after them.
        editor->setCursorWidth(0);
        EventLoopTurn::finish();
        const QRect edited = inkBounds(page.grab().toImage(), noteArea);
        ASSERT_FALSE(edited.isEmpty());
        EXPECT_NEAR(edited.height(), drawn.height(), 1);
        EXPECT_NEAR(edited.width(), drawn.width(), 2);
        // The editor lies over the title it edits, scaled with the page.
        EXPECT_TRUE(editor->geometry().contains(edited));
        EXPECT_NEAR(editor->height(), note->titleEditing().editorPageHeight().value_or(0) * percent / 100, 1);
        caretForInput.append(editor->inputMethodQuery(Qt::ImCursorRectangle).toRectF());
        note->titleEditing().endFieldEditor();
    }
    EXPECT_NEAR(caretForInput[1].height(), 2 * caretForInput[0].height(), 1);
    EXPECT_NEAR(caretForInput[1].right(), 2 * caretForInput[0].right(), 2);
}

TEST_F(TitleEditorZoomTest, AtTwiceTheSizeTheMouseFindsTheTextAndTheFontIsWrittenBackExactly)
{
    CalendarWindow &window = openWindow();
    Note *note = titledNote(window);
    layoutOf(window).setScale(200);
    settle(window);
    CalendarView &page = view(window);
    OVDateTokenTextView *editor = note->editTitleInView(page.hooks(), TitleSelection::Caret);
    ASSERT_NE(editor, nullptr);
    EventLoopTurn::finish();
    const QRect noteArea = page.hooks().viewRectFromPageRect(QRectF(60, 80, 220, 90)).adjusted(4, 4, -4, -4);
    const QRect ink = inkBounds(page.grab().toImage(), noteArea);
    ASSERT_FALSE(ink.isEmpty());

    // The middle of the drawn "Hg" lies between its letters.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, editor->viewport()->mapFrom(&page, ink.center()));
    EXPECT_EQ(editor->textCursor().position(), 1);
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Enter);
    EventLoopTurn::finish();

    const AttributedString title = note->titleAttributedString();
    EXPECT_EQ(title.string(), QStringLiteral("Hag"));
    ASSERT_EQ(title.runs().size(), 1) << "one font over the whole title";
    const QFont written = title.attributeAt(FontAttributeName, 0).value<QFont>();
    EXPECT_EQ(written, titleFont);
    EXPECT_EQ(written.pointSizeF(), 24);
}

// Text dragged onto the title being edited lands under the pointer at every
// zoom: "a" dropped between the "H" and the "g" the editor shows makes "Hag".
// While the text is dragged over the title, a caret shows where it would go.
// A turned note is edited upright, so the drop is found the same way there
// (its shadow, which would cross the editor, is off).
TEST_F(TitleEditorZoomTest, TextDroppedOnTheEditedTitleLandsUnderThePointer)
{
    const struct
    {
        double percent;
        float rotation;
    } cases[] = {{50, 0}, {100, 0}, {200, 0}, {200, 30}};
    for (const auto &[percent, rotation] : cases) {
        SCOPED_TRACE(testing::Message() << percent << "% turned " << rotation);
        CalendarWindow &window = openWindow();
        Note *note = titledNote(window);
        note->setRotation(rotation);
        note->setShadowEnabled(false);
        layoutOf(window).setScale(percent);
        settle(window);
        CalendarView &page = view(window);
        OVDateTokenTextView *editor = note->editTitleInView(page.hooks(), TitleSelection::Caret);
        ASSERT_NE(editor, nullptr);
        editor->setCursorWidth(0);
        EventLoopTurn::finish();
        const QRect editorArea(editor->mapTo(&page, QPoint()), editor->size());
        const QRect ink = inkBounds(page.grab().toImage(), editorArea);
        ASSERT_FALSE(ink.isEmpty());

        const QPoint between = editor->viewport()->mapFrom(&page, ink.center());
        QMimeData dragged;
        dragged.setText(QStringLiteral("a"));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(between, actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        editor->setCursorWidth(1);
        const QImage beforeMove = page.grab().toImage();
        QDragMoveEvent move(between, actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        // The place the text would go shows as a caret between the letters
        // (the editor's own caret, which it replaces, only gets lighter).
        EXPECT_EQ(editor->dropCaretPosition(), std::optional<int>(1));
        const QImage duringMove = page.grab().toImage();
        QRect caret;
        for (int y = editorArea.top(); y <= editorArea.bottom(); ++y)
            for (int x = editorArea.left(); x <= editorArea.right(); ++x)
                if (qGray(duringMove.pixel(x, y)) < qGray(beforeMove.pixel(x, y)))
                    caret |= QRect(x, y, 1, 1);
        EXPECT_NEAR(caret.center().x(), ink.center().x(), 2 + percent / 100);
        EXPECT_GE(caret.height(), ink.height() / 2);

        QDropEvent drop(QPointF(between), actions, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hag"));
        EXPECT_EQ(editor->dropCaretPosition(), std::nullopt);
        note->titleEditing().endFieldEditor();
    }
}
