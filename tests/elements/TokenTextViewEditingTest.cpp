#include "TokenViewFixture.h"
#include "elements/tokens/DateTokenKinds.h"
#include "elements/tokens/TokenConstants.h"
#include "platform/archive/Archive.h"
#include "platform/values/Clock.h"

#include <QClipboard>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Puts the cursor at `position` with the selection reaching from `anchor`,
// as the user left it, without the rules stepping in.
void placeCursor(KWTokenTextView &view, int anchor, int position)
{
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}

TextRange cursorRange(const KWTokenTextView &view)
{
    return view.selectedRange();
}

} // namespace

// "ab^#cd": a0 b1, marker 2, token 3, c4 d5.
TEST(TokenTextViewEditing, ATokenAndItsMarkerStayTogetherUnderTheKeyboard)
{
    const struct
    {
        const char *name;
        int anchor;
        int position;
        std::vector<Key> keys;
        const char *text;
        TextRange selection;
        int cursorPosition;
    } cases[] = {
        {"right from before the marker jumps the pair", 2, 2, {{Qt::Key_Right}}, "ab^#cd", {4, 0}, 4},
        {"left from after the token jumps the pair", 4, 4, {{Qt::Key_Left}}, "ab^#cd", {2, 0}, 2},
        {"right twice from b", 1, 1, {{Qt::Key_Right}, {Qt::Key_Right}}, "ab^#cd", {4, 0}, 4},
        {"shift-right onto the marker takes the token", 2, 2, {{Qt::Key_Right, Qt::ShiftModifier}}, "ab^#cd", {2, 2}, 4},
        {"shift-left onto the token takes the marker", 4, 4, {{Qt::Key_Left, Qt::ShiftModifier}}, "ab^#cd", {2, 2}, 2},
        {"shift-right over the pair from b", 1, 1, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
         "ab^#cd", {1, 3}, 4},
        {"shift-left shrinks back over the pair", 1, 4, {{Qt::Key_Left, Qt::ShiftModifier}}, "ab^#cd", {1, 1}, 2},
        {"shift-right shrinks a backward selection over the pair", 5, 2, {{Qt::Key_Right, Qt::ShiftModifier}},
         "ab^#cd", {4, 1}, 4},
        {"delete after the token removes the pair", 4, 4, {{Qt::Key_Backspace}}, "abcd", {2, 0}, 2},
        {"forward delete on the marker removes the pair", 2, 2, {{Qt::Key_Delete}}, "abcd", {2, 0}, 2},
        {"delete elsewhere removes one letter", 5, 5, {{Qt::Key_Backspace}}, "ab^#d", {4, 0}, 4},
        {"select all and delete", 0, 0, {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Backspace}}, "", {0, 0}, 0},
        {"typing after the token", 4, 4, {{Qt::Key_X}}, "ab^#xcd", {5, 0}, 5},
    };
    for (const auto &c : cases) {
        ShownView<KWTokenTextView> shown;
        shown.view.setAttributedString(twoLettersTokenTwoLetters());
        placeCursor(shown.view, c.anchor, c.position);
        for (const Key &key : c.keys)
            QTest::keyClick(&shown.view, key.key, key.modifiers);
        EXPECT_EQ(shape(shown.view.attributedString()), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(cursorRange(shown.view), c.selection) << c.name;
        EXPECT_EQ(shown.view.textCursor().position(), c.cursorPosition) << c.name;
    }
}

TEST(TokenTextViewEditing, SelectionsSetFromOutsideAndClicksNeverSplitAPair)
{
    ShownView<KWTokenTextView> shown;
    KWTokenTextView &view = shown.view;
    view.setAttributedString(twoLettersTokenTwoLetters());
    const struct { TextRange proposed; TextRange expected; } cases[] = {
        {{3, 2}, {2, 3}}, {{0, 3}, {0, 4}}, {{3, 0}, {2, 0}}, {{3, 1}, {2, 2}}, {{0, 6}, {0, 6}},
    };
    for (const auto &c : cases) {
        view.setSelectedRange(c.proposed);
        EXPECT_EQ(view.selectedRange(), c.expected) << c.proposed.location << "," << c.proposed.length;
    }

    shown.render();
    const QRectF lozenge = view.trackingRectForCell(tokenTextAttachmentAtIndex(view.attributedString(), 3).get());
    ASSERT_FALSE(lozenge.isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(int(lozenge.left()) + 1, int(lozenge.center().y())));
    EXPECT_NE(view.textCursor().position(), 3) << "a click never leaves the caret between marker and token";

    for (const qreal x : {lozenge.left() + 2, lozenge.center().x(), lozenge.right() - 2}) {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(1, int(lozenge.center().y())));
        QTest::mouseMove(view.viewport(), QPoint(int(x), int(lozenge.center().y())));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(int(x), int(lozenge.center().y())));
        const TextRange dragged = view.selectedRange();
        EXPECT_TRUE(dragged == (TextRange{0, 2}) || dragged == (TextRange{0, 4})) << "dragged to " << x;
    }
}

TEST(TokenTextViewEditing, CopiedTokenTextPastesIntoAnotherViewWithEqualTokens)
{
    const ScopedClock clock(CalendarDate(2008, 5, 1, 12, 0));
    const auto year = OVDateToken::yearToken();
    year->setTypeFlags(DateTokenNextYearFlag);
    ShownView<KWTokenTextView> source;
    source.view.setAttributedString(twoLettersTokenTwoLetters(year));
    source.view.setSelectedRange({1, 4});
    QTest::keyClick(&source.view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(KWTokenStringPBType));
    EXPECT_EQ(copied->text(), QStringLiteral("b2009c")) << "other programs get the resolved text";

    ShownView<KWTokenTextView> target;
    target.view.setAttributedString(AttributedString(QStringLiteral("xy")));
    target.view.setSelectedRange({1, 0});
    QTest::keyClick(&target.view, Qt::Key_V, Qt::ControlModifier);

    const AttributedString pasted = target.view.attributedString();
    EXPECT_EQ(shape(pasted), QStringLiteral("xb^#cy"));
    const auto pastedYear = std::dynamic_pointer_cast<OVDateToken>(tokenAtIndex(pasted, 3));
    ASSERT_TRUE(pastedYear);
    EXPECT_NE(pastedYear, year);
    EXPECT_EQ(pastedYear->type(), DateTokenYearType);
    EXPECT_EQ(pastedYear->subtype(), DateTokenYearFourDigitSubtype);
    EXPECT_EQ(pastedYear->typeFlags(), DateTokenNextYearFlag);
    EXPECT_EQ(target.view.textCursor().position(), 5);
}

TEST(TokenTextViewEditing, ABlobThatIsNotTokenTextPastesAsPlainText)
{
    KWTokenTextAttachment::registerKind();
    const QByteArray good = *tokenStringArchive(twoLettersTokenTwoLetters());
    const struct { const char *name; QByteArray blob; } cases[] = {
        {"damaged", good.left(good.size() / 2) + QByteArray(8, '\x7f')},
        {"another type", *Archive::encode(QStringLiteral("not a title"))},
    };
    for (const auto &c : cases) {
        ShownView<KWTokenTextView> shown;
        shown.view.setAttributedString(AttributedString(QStringLiteral("[]")));
        shown.view.setSelectedRange({1, 0});
        auto *data = new QMimeData;
        data->setData(KWTokenStringPBType, c.blob);
        data->setText(QStringLiteral("pl") + QChar(0xFFFC) + QChar(0x0001) + QStringLiteral("ain"));
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&shown.view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown.view.attributedString().string(), QStringLiteral("[plain]"))
            << c.name << ": plain text without token characters";
    }
}
