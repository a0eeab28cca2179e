#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <optional>
#include <vector>

// Styled text made ready for laying out line by line: its characters and runs
// set on a QTextLayout that measures in points (TokenTextLayout), and the
// metrics of the runs' fonts, from which each line's first proposed height
// and the width of the word a line starts with are read without laying the
// line out. Runs without a font take the default font. Made once per text.
class TextStorage
{
public:
    TextStorage(const AttributedString &text, const QFont &defaultFont);
    Q_DISABLE_COPY_MOVE(TextStorage)

    int length() const { return int(m_layout.text().size()); }
    QTextLayout &textLayout() { return m_layout; }
    const QTextLayout &textLayout() const { return m_layout; }

    // A line's height in the font of the character at `index`: ascent,
    // descent and leading; the default font's past the end.
    qreal lineHeightAt(int index) const;
    // The characters from `index` up to white space that breaks lines (not
    // a no-break space) or the end, in their fonts, where a marker takes no
    // room; nothing when there is no word at `index`.
    std::optional<qreal> firstWordWidth(int index) const;
    // How the paragraph holding `index` aligns its lines: the natural
    // alignment follows the paragraph's writing direction.
    TextAlignment alignmentAt(int index) const;
    // How the paragraph holding `index` breaks its lines.
    LineBreakMode lineBreakModeAt(int index) const;
    // The characters of the paragraph holding `index`, without the break
    // that ends it.
    TextRange paragraphRangeAt(int index) const;

    const AttributedString &text() const { return m_text; }
    const QFont &defaultFont() const { return m_defaultFont; }

private:
    struct Run
    {
        int end;
        QFontMetricsF metrics;
    };
    const QFontMetricsF &metricsAt(int index) const;

    ParagraphStyle paragraphStyleAt(int index) const;

    AttributedString m_text;
    QFont m_defaultFont;
    QTextLayout m_layout;
    QFontMetricsF m_defaultMetrics;
    std::vector<Run> m_runs;
};
