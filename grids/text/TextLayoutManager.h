#pragma once

#include "grids/text/TextStorage.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>

class QPainter;
class TextContainer;
class Typesetter;

// Lays styled text out line by line in the fragments that a container answers
// through a typesetter:
// - each line is proposed as wide as can be, at the top of the container
//   for the first line and below the line before for the others, as tall as
//   the font of its first character; a line that comes out taller asks again
//   with its own height;
// - when a fragment leaves room to the right of what ended it, the next line
//   goes there, on the same band;
// - text is left over when the container has no room for a line; empty text
//   still takes the room of one empty line.
// Lines stand in their fragments inset by the container's padding and
// aligned by their paragraphs. A paragraph whose line-break mode truncates
// takes one line, shortened with an ellipsis when it is wider than its
// fragment (LineTruncation); the rest of it counts as laid out.
class TextLayoutManager
{
public:
    // What the last line shows when the container cannot take all the text.
    enum class CutText {
        // The line as laid out.
        Unmarked,
        // The line ends in an ellipsis, so that the reader sees text is
        // missing (as much of the line's paragraph as fits before it).
        EndsInEllipsis,
    };

    // Where a line may end.
    enum class LineBreaks {
        // Between words, or inside a word too wide for its line.
        AtWordsOrAnywhere,
        // Between words only: a word too wide for its line ends the text
        // there, cut short as the cut text says.
        AtWordsOnly,
    };

    TextLayoutManager(const AttributedString &text, const QFont &defaultFont);
    // The layout `whole` made, in the same container cut to its first `height`
    // points, as laying the text out there gives: a fragment offered higher
    // up is the same in both, so the lines whose fragments all ended within
    // `height` stay as they are and the first line past it ends the text,
    // the last one kept marked as `whole`'s cut text says. The text is shared
    // with `whole`, not laid out again.
    TextLayoutManager(const TextLayoutManager &whole, qreal height);
    Q_DISABLE_COPY_MOVE(TextLayoutManager)

    // Lays the text out anew.
    void layOut(const TextContainer &container, const Typesetter &typesetter, CutText cut = CutText::Unmarked,
                LineBreaks breaks = LineBreaks::AtWordsOrAnywhere);
    // How many of the lines laid out a container cut to `height` still
    // holds.
    qsizetype linesWithin(qreal height) const;

    // The part of each line's fragment the line uses, top to bottom: from the
    // fragment's left to the end of its text, paddings included.
    const QList<QRectF> &lineRects() const { return m_lineRects; }
    // Their bounds; a null rectangle when no line was laid out.
    QRectF usedRect() const { return m_usedRect; }
    // Whether the container took all the text.
    bool heldAllText() const { return m_heldAllText; }
    // Whether the text ended early at a word too wide for its line (laid out
    // with LineBreaks::AtWordsOnly), not for want of room below.
    bool endedAtAWideWord() const { return m_endedAtAWideWord; }
    // What each line shows, top to bottom: a truncated line with its ellipsis.
    QStringList lineTexts() const;
    // The first of them; empty with no line.
    QString firstLineText() const;
    // Whether a line shows any of the text: more than an ellipsis alone.
    bool showsText() const;
    // How many of the text's characters the lines show, ellipses left out.
    qsizetype shownLength() const;

    // Draws the lines laid out, in the container's coordinates from `origin`;
    // text without a colour of its own is black.
    void drawGlyphs(QPainter &painter, const QPointF &origin) const;

private:
    // A line laid out: one of the storage's, or one shortened to its
    // fragment, laid out in a storage of its own.
    struct Line
    {
        int index;
        std::shared_ptr<TextStorage> shortened;
        // Where the line's text may go: its fragment less the paddings.
        QRectF room;
    };

    QString textOf(const Line &line) const;
    // Sets the line at its place in its room, by its paragraph's alignment,
    // and answers the part of the fragment it uses.
    QRectF placeLine(QTextLine &shown, qreal height, const QRectF &room, int start, qreal padding) const;
    // The same for a line of a storage of its own, laid out here.
    QRectF placeShortened(TextStorage &shortened, qreal height, const QRectF &room, int start, qreal padding) const;
    // `reach`: the lowest bottom of the fragments the line was offered; a
    // container cut above it would have offered none.
    void addLineRect(const QRectF &rect, qreal reach);
    // The paragraph starting at `start`, shortened to `room` when its mode
    // truncates it and it does not fit; none otherwise.
    std::shared_ptr<TextStorage> shortenedParagraph(int start, qreal room) const;
    // The last line, when not shortened already, ends in an ellipsis.
    void markLastLineCut(qreal padding);
    // Whether a line ending at `end` breaks a word apart.
    bool breaksWordAt(int end) const;

    // Shared with the layouts cut from this one; laying out anew takes a
    // storage of its own.
    std::shared_ptr<TextStorage> m_storage;
    QList<QRectF> m_lineRects;
    QList<qreal> m_lineReaches;
    QRectF m_usedRect;
    QList<Line> m_lines;
    bool m_heldAllText = false;
    bool m_endedAtAWideWord = false;
    qreal m_padding = 0;
    CutText m_cut = CutText::Unmarked;
};
