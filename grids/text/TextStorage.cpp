/*
 * Holds a text's shaped layout together with the font metrics of its runs, and answers questions
 * about a character index: line height, first word width, paragraph, alignment and line breaking.
 * The runs are kept by where they end, so a binary search finds the one holding an index.
 * Paragraphs are found by searching the layout's characters for line separators.
 */
#include "grids/text/TextStorage.h"

#include "elements/tokenviews/TokenTextLayout.h"
#include "platform/text/PageResolution.h"
#include "platform/text/TextConstants.h"

#include <algorithm>

namespace {

qreal lineHeight(const QFontMetricsF &metrics)
{
    return metrics.ascent() + metrics.descent() + std::max(metrics.leading(), 0.0);
}

// White space that lines break at: not the spaces that hold words together
// ("10:30 PM" kept in one piece).
bool breaksWords(QChar character)
{
    return character.isSpace() && character != QChar::Nbsp && character != QChar(0x202F)
        && character != QChar(0x2007);
}

} // namespace

// The layout and the metrics measure on the same device, so that proposed heights and word widths
// agree with the lines broken later.
TextStorage::TextStorage(const AttributedString &text, const QFont &defaultFont)
    : m_text(text)
    , m_defaultFont(defaultFont)
    , m_layout(QString(), defaultFont, pageMeasuringDevice())
    , m_defaultMetrics(defaultFont, pageMeasuringDevice())
{
    TokenTextLayout::setText(m_layout, text);
    // The lines are placed and aligned one by one in their fragments; the
    // layout itself only breaks them, a word too long for its line anywhere.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    // Its lines are drawn again and again: the shaped text stays after layout.
    m_layout.setCacheEnabled(true);

    m_runs.reserve(text.runs().size());
    int end = 0;
    for (const AttributedString::Run &run : text.runs()) {
        // Ends are exclusive and add up: runs of 5 and 3 characters end at 5 and 8.
        end += run.length;
        const QVariant font = run.attributes.value(FontAttributeName);
        m_runs.push_back({end, font.typeId() == QMetaType::QFont
                                   ? QFontMetricsF(font.value<QFont>().resolve(defaultFont), pageMeasuringDevice())
                                   : m_defaultMetrics});
    }
}

const QFontMetricsF &TextStorage::metricsAt(int index) const
{
    // The first run ending after the index holds it: with ends 5 and 8, index 5 is in the second
    // run, and index 8 in none.
    const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                      [](int i, const Run &r) { return i < r.end; });
    return run != m_runs.end() ? run->metrics : m_defaultMetrics;
}

qreal TextStorage::lineHeightAt(int index) const
{
    return lineHeight(metricsAt(index));
}

std::optional<qreal> TextStorage::firstWordWidth(int index) const
{
    const QString &characters = m_layout.text();
    // White space at the index means no word to fit, which differs from a word of width 0, such as
    // a lone marker.
    if (index < 0 || index >= characters.size() || breaksWords(characters.at(index)))
        return std::nullopt;
    const qsizetype wordEnd = std::find_if(characters.begin() + index, characters.end(), breaksWords) - characters.begin();
    qreal width = 0;
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index, [](int i, const Run &r) { return i < r.end; });
    // A word may change font midway, so each piece is measured in its own run: a word from 4 to 10
    // over runs ending at 6 and 12 is measured as 4 to 6 and 6 to 10.
    for (qsizetype from = index; from < wordEnd && run != m_runs.end(); ++run) {
        const qsizetype to = std::min<qsizetype>(run->end, wordEnd);
        QString piece = characters.mid(from, to - from);
        piece.remove(QChar::ObjectReplacementCharacter);
        width += run->metrics.horizontalAdvance(piece);
        from = to;
    }
    return width;
}

TextRange TextStorage::paragraphRangeAt(int index) const
{
    const QString &characters = m_layout.text();
    // A separator belongs to the paragraph it ends, so the search starts one before the index.
    // Index 0 is kept apart because a position of -1 would search from the text's end. With a
    // separator at 2 in five characters, index 4 gives start 3 and length 2.
    const qsizetype start = index > 0 ? characters.lastIndexOf(QChar::LineSeparator, index - 1) + 1 : 0;
    qsizetype end = characters.indexOf(QChar::LineSeparator, start);
    if (end < 0)
        end = characters.size();
    return {int(start), int(end - start)};
}

ParagraphStyle TextStorage::paragraphStyleAt(int index) const
{
    // The style at the paragraph's first character holds for all of it, whatever its later runs
    // carry.
    const QVariant style = m_text.attributeAt(ParagraphStyleAttributeName, paragraphRangeAt(index).location);
    return style.isValid() ? style.value<ParagraphStyle>() : ParagraphStyle::defaultParagraphStyle();
}

TextAlignment TextStorage::alignmentAt(int index) const
{
    const TextAlignment alignment = paragraphStyleAt(index).alignment;
    if (alignment != TextAlignment::Natural)
        return alignment;
    // Only this paragraph's characters decide the direction, so paragraphs of one text can align
    // to different sides.
    const TextRange paragraph = paragraphRangeAt(index);
    return QStringView(m_layout.text()).mid(paragraph.location, paragraph.length).isRightToLeft()
        ? TextAlignment::Right
        : TextAlignment::Left;
}

LineBreakMode TextStorage::lineBreakModeAt(int index) const
{
    return paragraphStyleAt(index).lineBreakMode;
}
