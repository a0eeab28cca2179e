/*
 * Breaks styled text into lines, each set in a fragment the container grants, and keeps what is
 * needed to draw, measure or cut them later. layOut walks the text from its first character: it
 * asks for a fragment, breaks a line to its width, records where the line stands and proposes the
 * next place. Each line kept in m_lines points either into the shared storage or to a one-line
 * storage holding its shortened text, and the reading and drawing methods choose between the two.
 * A shorter copy shares the storage, so layOut takes a new one before it changes a shared layout.
 */
#include "grids/text/TextLayoutManager.h"

#include "graphics/ScopedPainterState.h"
#include "grids/text/LineTruncation.h"
#include "grids/text/TextContainer.h"
#include "grids/text/Typesetter.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A line whose height changes again each time it is given a taller fragment
// takes the last one; mixed fonts settle after one more try.
constexpr int HeightAttempts = 3;

// Negative leading counts as none, as in the height the storage proposes, so that a line in a
// single font is compared with a figure worked out the same way.
qreal lineHeight(const QTextLine &line)
{
    return line.ascent() + line.descent() + std::max(line.leading(), 0.0);
}

// The share of a line's spare width that goes to its left: 60 points of text in a room of 100
// start at 20 when centred, at 40 when aligned right. Natural alignment is resolved by the storage
// before it gets here.
qreal alignmentShare(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return 1.0;
    case TextAlignment::Center:
        return 0.5;
    case TextAlignment::Left:
    case TextAlignment::Justified:
    case TextAlignment::Natural:
        break;
    }
    return 0.0;
}

// The height is left at 0 for layOut to fill in from the next line's font; the container refuses a
// line without height.
QRectF nextLineProposal(const LineFragment &fragment)
{
    if (!fragment.remaining.isNull())
        return QRectF(fragment.remaining.x(), fragment.remaining.y(), UnboundedLineWidth, 0);
    return QRectF(0, fragment.rect.bottom(), UnboundedLineWidth, 0);
}

} // namespace

TextLayoutManager::TextLayoutManager(const AttributedString &text, const QFont &defaultFont)
    : m_storage(std::make_shared<TextStorage>(text, defaultFont))
{
}

// The later lists are cut by the size of m_lineRects, so it has to be declared, and thus
// initialised, before them. Empty text has one line rectangle but no entry in m_lines, hence the
// smaller of the two sizes.
TextLayoutManager::TextLayoutManager(const TextLayoutManager &whole, qreal height)
    : m_storage(whole.m_storage)
    , m_lineRects(whole.m_lineRects.first(whole.linesWithin(height)))
    , m_lineReaches(whole.m_lineReaches.first(m_lineRects.size()))
    , m_lines(whole.m_lines.first(std::min(m_lineRects.size(), whole.m_lines.size())))
    , m_heldAllText(whole.m_heldAllText && m_lines.size() == whole.m_lines.size())
    , m_endedAtAWideWord(whole.m_endedAtAWideWord && m_lines.size() == whole.m_lines.size())
    , m_padding(whole.m_padding)
    , m_cut(whole.m_cut)
{
    // The bounds are gathered again because those of the whole layout take in the lines dropped
    // here.
    for (const QRectF &rect : std::as_const(m_lineRects))
        m_usedRect = m_usedRect.isNull() ? rect : m_usedRect.united(rect);
    // The last line of `whole` is marked already; an earlier one, never.
    if (m_lines.size() < whole.m_lines.size() && m_cut == CutText::EndsInEllipsis)
        markLastLineCut(m_padding);
}

// Counting stops at the first line that reaches too far, even if a later one, beside it on the
// same band, would fit: reaches of 12, 30 and 24 cut to 25 leave one line.
qsizetype TextLayoutManager::linesWithin(qreal height) const
{
    const auto past =
        std::find_if(m_lineReaches.cbegin(), m_lineReaches.cend(), [height](qreal reach) { return reach > height; });
    return past - m_lineReaches.cbegin();
}

void TextLayoutManager::layOut(const TextContainer &container, const Typesetter &typesetter, CutText cut,
                               LineBreaks breaks)
{
    // Layouts cut from this one still draw from the shared storage, and breaking its lines again
    // would change theirs.
    if (m_storage.use_count() > 1)
        m_storage = std::make_shared<TextStorage>(m_storage->text(), m_storage->defaultFont());
    m_lineRects.clear();
    m_lineReaches.clear();
    m_usedRect = QRectF();
    m_lines.clear();
    m_endedAtAWideWord = false;
    const qreal padding = container.lineFragmentPadding();
    m_padding = padding;
    m_cut = cut;
    const int length = m_storage->length();
    QRectF proposal(0, 0, UnboundedLineWidth, 0);

    // Empty text never enters the loop below, so its one line is recorded here, only as wide as
    // the paddings. It counts as held even when there is no room for that line.
    if (length == 0) {
        proposal.setHeight(m_storage->lineHeightAt(0));
        const LineFragment fragment =
            typesetter.getLineFragmentRect(container, proposal, [] { return std::optional<qreal>(); });
        if (!fragment.isNull())
            addLineRect(QRectF(fragment.rect.topLeft(), QSizeF(2 * padding, proposal.height())), fragment.rect.bottom());
    }

    QTextLayout &layout = m_storage->textLayout();
    layout.beginLayout();
    int start = 0;
    while (start < length) {
        const Typesetter::FirstWordWidth firstWord = [this, start] { return m_storage->firstWordWidth(start); };
        // A truncating paragraph is one line, as long as it is.
        const bool truncates = isTruncatingLineBreakMode(m_storage->lineBreakModeAt(start));
        proposal.setHeight(m_storage->lineHeightAt(start));
        LineFragment fragment;
        QTextLine line;
        qreal reach = 0;
        // A line proposed 12 high that comes out 18 asks again from the same place with 18. The
        // taller fragment may be narrower or lie elsewhere, so the line is broken anew to its
        // width.
        for (int attempt = 1;; ++attempt) {
            fragment = typesetter.getLineFragmentRect(container, proposal, firstWord);
            if (fragment.isNull())
                break;
            reach = std::max(reach, fragment.rect.bottom());
            // The line is created once and only resized on later attempts; a second createLine
            // would go on to the text after it.
            if (!line.isValid()) {
                line = layout.createLine();
                line.setLeadingIncluded(true);
            }
            // Without a width limit the line takes in the whole paragraph, so start moves past all
            // of it even when only a shortened form is shown.
            line.setLineWidth(truncates ? UnboundedLineWidth : fragment.rect.width() - 2 * padding);
            if (lineHeight(line) <= proposal.height() || attempt == HeightAttempts)
                break;
            proposal.setHeight(lineHeight(line));
        }
        // A taller attempt may be refused after the line was created. It then gets no entry in
        // m_lines and start stays where it is, so its text counts as left over.
        if (fragment.isNull())
            break;
        const QRectF room = fragment.rect.adjusted(padding, 0, -padding, 0);
        std::shared_ptr<TextStorage> shortened = truncates ? shortenedParagraph(start, room.width()) : nullptr;
        addLineRect(shortened ? placeShortened(*shortened, lineHeight(line), room, start, padding)
                              : placeLine(line, lineHeight(line), room, start, padding),
                    reach);
        const bool wordBroken = !shortened && breaks == LineBreaks::AtWordsOnly
            && breaksWordAt(line.textStart() + line.textLength());
        m_lines.append({line.lineNumber(), std::move(shortened), room});
        start = line.textStart() + line.textLength();
        proposal = nextLineProposal(fragment);
        // The line with the broken word is kept, and the text after it is left over, so an
        // ellipsis can be set on it below.
        if (wordBroken) {
            m_endedAtAWideWord = true;
            break;
        }
    }
    layout.endLayout();
    m_heldAllText = start >= length;
    if (!m_heldAllText && cut == CutText::EndsInEllipsis)
        markLastLineCut(padding);
}

// With a padding of 5 and a room of 90, a centred text of 50 is moved by 20 and uses 5 + 20 + 50 +
// 5 = 80 points from the fragment's left. Text wider than its room is not moved, and its use is
// capped at the fragment's width.
QRectF TextLayoutManager::placeLine(QTextLine &shown, qreal height, const QRectF &room, int start,
                                    qreal padding) const
{
    const qreal offset = alignmentShare(m_storage->alignmentAt(start)) * std::max(room.width() - shown.naturalTextWidth(), 0.0);
    shown.setPosition(QPointF(room.x() + offset, room.y()));
    const qreal used = std::min(room.width() + 2 * padding, 2 * padding + offset + shown.naturalTextWidth());
    return QRectF(room.x() - padding, room.y(), used, height);
}

// Here start is an index into the shared storage, which gives the alignment, not into the
// shortened one. The height is that of the line replaced.
QRectF TextLayoutManager::placeShortened(TextStorage &shortened, qreal height, const QRectF &room, int start,
                                         qreal padding) const
{
    QTextLayout &layout = shortened.textLayout();
    layout.beginLayout();
    QTextLine shown = layout.createLine();
    shown.setLeadingIncluded(true);
    shown.setLineWidth(room.width());
    const QRectF used = placeLine(shown, height, room, start, padding);
    layout.endLayout();
    return used;
}

void TextLayoutManager::markLastLineCut(qreal padding)
{
    if (m_lines.isEmpty() || m_lines.last().shortened)
        return;
    Line &last = m_lines.last();
    const int start = m_storage->textLayout().lineAt(last.index).textStart();
    const TextRange paragraph = m_storage->paragraphRangeAt(start);
    // The ellipsis line is made from all that remains of the paragraph, not just the words the
    // line held, so that it can be filled up to the ellipsis.
    const AttributedString rest =
        m_storage->text().substring({start, paragraph.location + paragraph.length - start});
    last.shortened = std::make_shared<TextStorage>(lineEndingInEllipsis(rest, last.room.width(), m_storage->defaultFont()),
                                                   m_storage->defaultFont());
    m_lineRects.last() = placeShortened(*last.shortened, m_lineRects.last().height(), last.room, start, padding);
    // The new last line may be narrower than the one it replaces, and uniting alone could not
    // shrink the bounds.
    m_usedRect = QRectF();
    for (const QRectF &rect : std::as_const(m_lineRects))
        m_usedRect = m_usedRect.isNull() ? rect : m_usedRect.united(rect);
}

// Asks for places where a line may break, not for word ends, so a line ending after a hyphen
// breaks no word. The start and end of the text break none either.
bool TextLayoutManager::breaksWordAt(int end) const
{
    const QString &text = m_storage->textLayout().text();
    if (end <= 0 || end >= text.size())
        return false;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    lines.setPosition(end);
    return !lines.isAtBoundary();
}

std::shared_ptr<TextStorage> TextLayoutManager::shortenedParagraph(int start, qreal room) const
{
    const TextRange range = m_storage->paragraphRangeAt(start);
    const AttributedString paragraph = m_storage->text().substring(range);
    AttributedString line = truncatedLine(paragraph, m_storage->lineBreakModeAt(start), room, m_storage->defaultFont());
    // An unchanged paragraph fits, and the line already broken in the shared storage is used.
    if (line == paragraph)
        return nullptr;
    return std::make_shared<TextStorage>(line, m_storage->defaultFont());
}

// Keeps the two lists equally long, as cutting a layout by its reaches relies on.
void TextLayoutManager::addLineRect(const QRectF &rect, qreal reach)
{
    m_lineRects.append(rect);
    m_lineReaches.append(reach);
    m_usedRect = m_usedRect.isNull() ? rect : m_usedRect.united(rect);
}

QStringList TextLayoutManager::lineTexts() const
{
    QStringList texts;
    for (const Line &line : m_lines)
        texts.append(textOf(line));
    return texts;
}

QString TextLayoutManager::firstLineText() const
{
    return m_lines.isEmpty() ? QString() : textOf(m_lines.first());
}

QString TextLayoutManager::textOf(const Line &line) const
{
    if (line.shortened)
        return line.shortened->textLayout().text();
    const QTextLine laid = m_storage->textLayout().lineAt(line.index);
    QString text = m_storage->textLayout().text().mid(laid.textStart(), laid.textLength());
    // A line that ends its paragraph includes the separator, which is not shown.
    if (text.endsWith(QChar::LineSeparator))
        text.chop(1);
    return text;
}

bool TextLayoutManager::showsText() const
{
    const QChar ellipsis(0x2026);
    for (const Line &line : m_lines) {
        // A line as laid out holds some of the text.
        if (!line.shortened)
            return true;
        const QString shown = line.shortened->textLayout().text();
        if (std::any_of(shown.cbegin(), shown.cend(),
                        [&ellipsis](QChar character) { return character != ellipsis && !character.isSpace(); }))
            return true;
    }
    return false;
}

qsizetype TextLayoutManager::shownLength() const
{
    qsizetype shown = 0;
    for (const Line &line : m_lines)
        shown += textOf(line).remove(QChar(0x2026)).size();
    return shown;
}

void TextLayoutManager::drawGlyphs(QPainter &painter, const QPointF &origin) const
{
    const ScopedPainterState state(painter);
    painter.setPen(Qt::black);
    for (const Line &line : m_lines) {
        const QTextLayout &layout = line.shortened ? line.shortened->textLayout() : m_storage->textLayout();
        // A shortened storage holds a single line, so its index is 0 whatever the line's place in
        // the text.
        layout.lineAt(line.shortened ? 0 : line.index).draw(&painter, origin);
    }
}
