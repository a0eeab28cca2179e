/*
 * Keeps styled text as one string beside a list of runs whose lengths add up to the string's
 * length, and edits the two together. An edit clips its range, splits runs so that the range
 * begins and ends on run borders, changes or swaps the runs between them, then merges equal
 * neighbours again. Measuring feeds the runs in order to one accumulator, which carries the
 * current line from run to run. Truncation builds shorter candidates with the same editing
 * operations and measures each until one fits.
 */
#include "platform/text/AttributedString.h"

#include "platform/text/PageResolution.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Control characters (such as the invisible marker before a token) take no room.
bool isInvisible(QChar c)
{
    // Line feed and carriage return are below 0x20 too, but addRun tests for line breaks first and
    // so never drops them here.
    return c.unicode() < 0x20 && c != u'\t';
}

// Adds up the drawn size line by line while the runs are walked in order.
class SizeMeasure
{
public:
    explicit SizeMeasure(AttributedString::Measure measure)
        // Without a device, metrics take the screen's resolution.
        : m_device(measure == AttributedString::Measure::OnPage ? pageMeasuringDevice() : nullptr)
    {
    }

    // Plain characters gather in a segment that is measured as a whole, since the advance of a
    // string can differ from the sum of its characters. The segment is flushed before a break or
    // an attachment, so its width counts on the line it stands on. An attachment character without
    // an attachment is measured as ordinary text.
    void addRun(QStringView text, const AttributedString::Attributes &attributes)
    {
        const QFont font = attributes.value(FontAttributeName).value<QFont>();
        const QFontMetricsF metrics(font, m_device);
        const auto attachment = attributes.value(AttachmentAttributeName).value<TextAttachmentPointer>();
        QString segment;
        for (const QChar c : text) {
            if (isLineBreak(c)) {
                addText(segment, metrics);
                // An empty line has no segment to give it a height, so the font of its line break
                // does: at a height of 14, "a\n\nb" measures 42.
                m_lineHeight = std::max(m_lineHeight, metrics.height());
                endLine();
            } else if (c == AttachmentCharacter && attachment) {
                addText(segment, metrics);
                const QSizeF cell = attachment->cellSize(font);
                m_lineWidth += cell.width();
                m_lineHeight = std::max(m_lineHeight, cell.height());
                m_lineHasContent = true;
            } else if (!isInvisible(c)) {
                segment.append(c);
            }
        }
        addText(segment, metrics);
    }

    QSizeF finish()
    {
        // A break at the very end adds no further line: "a\n" is as tall as "a".
        if (m_lineHasContent)
            endLine();
        return m_size;
    }

private:
    void addText(QString &segment, const QFontMetricsF &metrics)
    {
        if (segment.isEmpty())
            return;
        m_lineWidth += metrics.horizontalAdvance(segment);
        m_lineHeight = std::max(m_lineHeight, metrics.height());
        m_lineHasContent = true;
        segment.clear();
    }

    // The widest line sets the width, while the heights add up.
    void endLine()
    {
        m_size.setWidth(std::max(m_size.width(), m_lineWidth));
        m_size.setHeight(m_size.height() + m_lineHeight);
        m_lineWidth = m_lineHeight = 0;
        m_lineHasContent = false;
    }

    const QPaintDevice *m_device;
    QSizeF m_size{0, 0};
    qreal m_lineWidth = 0;
    qreal m_lineHeight = 0;
    bool m_lineHasContent = false;
};

} // namespace

AttributedString::AttributedString(const QString &text, const Attributes &attributes)
    : m_text(text)
{
    // Empty text gets no run and its attributes are dropped, because no run may be empty.
    if (!text.isEmpty())
        m_runs.append({int(text.size()), attributes});
}

AttributedString AttributedString::hyperlinkFromString(const QString &text, const QUrl &url)
{
    return AttributedString(text, {
        {LinkAttributeName, url.toString(QUrl::FullyEncoded)},
        {ForegroundColorAttributeName, QColor(Qt::blue)},
        {UnderlineStyleAttributeName, 1},
    });
}

const QString &AttributedString::attachmentCharacterString()
{
    static const QString string{QChar(AttachmentCharacter)};
    return string;
}

const QSet<QChar> &AttributedString::attachmentCharacterSet()
{
    static const QSet<QChar> set{QChar(AttachmentCharacter)};
    return set;
}

AttributedString AttributedString::attributedStringWithAttachment(const QVariant &attachment)
{
    return AttributedString(attachmentCharacterString(), {{AttachmentAttributeName, attachment}});
}

// Everything is checked before `result` is touched, so a failure leaves it as it was. The sum is
// 64 bits wide, so large run lengths cannot wrap round to a total that matches by accident.
bool AttributedString::fromRuns(const QString &text, const QList<Run> &runs, AttributedString *result)
{
    qint64 total = 0;
    for (const Run &run : runs) {
        if (run.length <= 0)
            return false;
        total += run.length;
    }
    if (total != text.size())
        return false;
    result->m_text = text;
    result->m_runs = runs;
    // The given runs may hold equal neighbours, which would break comparison by runs.
    result->mergeRuns();
    return true;
}

// Walks the runs from the start, adding up their lengths. A negative index, or one at or past the
// end, matches no run and gives an empty map and an empty range.
AttributedString::Attributes AttributedString::attributesAt(int index, TextRange *effectiveRange) const
{
    int start = 0;
    for (const Run &run : m_runs) {
        if (index >= start && index < start + run.length) {
            if (effectiveRange)
                *effectiveRange = {start, run.length};
            return run.attributes;
        }
        start += run.length;
    }
    if (effectiveRange)
        *effectiveRange = {};
    return {};
}

// The range is that of the whole run, so it can end where another attribute changes although
// `name` keeps its value.
QVariant AttributedString::attributeAt(const QString &name, int index, TextRange *effectiveRange) const
{
    return attributesAt(index, effectiveRange).value(name);
}

TextRange AttributedString::clipped(TextRange range) const
{
    const int location = std::clamp(range.location, 0, length());
    // Clamping the end to no less than the start keeps the length from going negative. In a text
    // of 10, {-2, 5} becomes {0, 3}, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    const int end = std::clamp(range.end(), location, length());
    return {location, end - location};
}

// Keeps the overlap of each run with the range: with runs of 3 and 4, {2, 3} takes 1 character
// from the first and 2 from the second. Neighbouring runs already differ, so nothing needs
// merging.
AttributedString AttributedString::substring(TextRange range) const
{
    range = clipped(range);
    AttributedString result;
    result.m_text = m_text.mid(range.location, range.length);
    int start = 0;
    for (const Run &run : m_runs) {
        const int from = std::max(start, range.location);
        const int to = std::min(start + run.length, range.end());
        if (from < to)
            result.m_runs.append({to - from, run.attributes});
        start += run.length;
    }
    return result;
}

// Makes a run begin at `index` and returns its place in the list, or the number of runs when
// `index` is the end of the text. Runs of 5 and 3 split at 2 become 2, 3 and 3, and the answer is
// 1. The two halves are equal neighbours, so the caller has to call mergeRuns when it is done.
int AttributedString::splitRunAt(int index)
{
    int start = 0;
    for (int i = 0; i < m_runs.size(); ++i) {
        if (start == index)
            return i;
        const int length = m_runs[i].length;
        if (index < start + length) {
            Run tail{start + length - index, m_runs[i].attributes};
            m_runs[i].length = index - start;
            m_runs.insert(i + 1, tail);
            return i + 1;
        }
        start += length;
    }
    return int(m_runs.size());
}

void AttributedString::mergeRuns()
{
    if (m_runs.size() < 2)
        return;
    QList<Run> merged;
    merged.reserve(m_runs.size());
    for (const Run &run : std::as_const(m_runs)) {
        if (!merged.isEmpty() && merged.last().attributes == run.attributes)
            merged.last().length += run.length;
        else
            merged.append(run);
    }
    // With no merge the lists are equal, and keeping the old one leaves it shared with any copies.
    if (merged.size() != m_runs.size())
        m_runs = merged;
}

// Expects a clipped range. An empty text has no character to borrow from and gives no attributes.
AttributedString::Attributes AttributedString::attributesForInsertionAt(TextRange range) const
{
    if (range.length > 0)
        return attributesAt(range.location);
    if (range.location > 0)
        return attributesAt(range.location - 1);
    return attributesAt(0);
}

void AttributedString::replaceCharacters(TextRange range, const QString &text)
{
    range = clipped(range);
    // The attributes are looked up before the edit removes the characters they come from. Empty
    // text brings no run, so this then only deletes.
    replaceCharacters(range, AttributedString(text, attributesForInsertionAt(range)));
}

void AttributedString::replaceCharacters(TextRange range, const AttributedString &text)
{
    range = clipped(range);
    // The start is split before the end: the second split can only insert a run behind `first`, so
    // that place stays valid. In the other order, splitting at the start would shift `last`.
    const int first = splitRunAt(range.location);
    const int last = splitRunAt(range.end());
    m_runs.remove(first, last - first);
    for (int i = 0; i < text.m_runs.size(); ++i)
        m_runs.insert(first + i, text.m_runs[i]);
    m_text.replace(range.location, range.length, text.m_text);
    mergeRuns();
}

void AttributedString::insert(int index, const AttributedString &text)
{
    // Checked here because clipping would move an index past the end to the end instead of
    // ignoring it.
    if (index >= 0 && index <= length())
        replaceCharacters({index, 0}, text);
}

void AttributedString::append(const AttributedString &text)
{
    replaceCharacters({length(), 0}, text);
}

void AttributedString::appendString(const QString &text)
{
    replaceCharacters({length(), 0}, text);
}

void AttributedString::deleteCharacters(TextRange range)
{
    replaceCharacters(range, AttributedString());
}

// Hands `change` the attribute map of each run in the range by reference, after splitting so that
// characters outside keep theirs. An empty range returns before anything is split.
template<typename Change>
void AttributedString::changeAttributes(TextRange range, Change change)
{
    range = clipped(range);
    if (range.length == 0)
        return;
    const int first = splitRunAt(range.location);
    const int last = splitRunAt(range.end());
    for (int i = first; i < last; ++i)
        change(m_runs[i].attributes);
    mergeRuns();
}

void AttributedString::setAttributes(const Attributes &attributes, TextRange range)
{
    changeAttributes(range, [&](Attributes &runAttributes) { runAttributes = attributes; });
}

void AttributedString::addAttributes(const Attributes &attributes, TextRange range)
{
    // Names already in the run take the new value, and its other attributes stay.
    changeAttributes(range, [&](Attributes &runAttributes) { runAttributes.insert(attributes); });
}

void AttributedString::addAttribute(const QString &name, const QVariant &value, TextRange range)
{
    // A run that has the value already keeps its map shared: titles made by
    // the thousand share one, and equal titles then compare at a glance.
    changeAttributes(range, [&](Attributes &runAttributes) {
        if (const auto found = runAttributes.constFind(name); found == runAttributes.cend() || *found != value)
            runAttributes.insert(name, value);
    });
}

void AttributedString::removeAttribute(const QString &name, TextRange range)
{
    changeAttributes(range, [&](Attributes &runAttributes) { runAttributes.remove(name); });
}

void AttributedString::setAttributes(const Attributes &attributes)
{
    setAttributes(attributes, {0, length()});
}

void AttributedString::addAttributes(const Attributes &attributes)
{
    addAttributes(attributes, {0, length()});
}

void AttributedString::removeAttribute(const QString &name)
{
    removeAttribute(name, {0, length()});
}

void AttributedString::setAttribute(const QVariant &value, const QString &name)
{
    if (value.isValid() && !value.isNull())
        addAttribute(name, value, {0, length()});
    else
        removeAttribute(name);
}

int AttributedString::caseInsensitiveCompare(const AttributedString &other) const
{
    const int result = QString::compare(m_text, other.m_text, Qt::CaseInsensitive);
    // Reduces the result to -1, 0 or 1.
    return (result > 0) - (result < 0);
}

QSizeF AttributedString::size(Measure measure) const
{
    SizeMeasure sizes(measure);
    int start = 0;
    for (const Run &run : m_runs) {
        sizes.addRun(QStringView(m_text).mid(start, run.length), run.attributes);
        start += run.length;
    }
    return sizes.finish();
}

// Drops one more character each round and returns the first candidate that fits, which keeps as
// many as possible. With every character 10 wide, "abcdef" in a width of 50 fails at 80, 70 and
// 60, then fits as "ab...". Each candidate is measured in full, truncation string included.
AttributedString AttributedString::attributedStringTruncatedToWidth(qreal width, const QString &truncationString,
                                                                    int truncateLocation, Measure measure) const
{
    if (width <= 0)
        return {};
    // For a text of several lines the widest one decides. Any location other than 0 and 1 returns
    // the text uncut, even when it is too wide.
    if (size(measure).width() <= width || (truncateLocation != 0 && truncateLocation != 1))
        return *this;
    const int n = length();
    for (int k = 1; k < n; ++k) {
        const int kept = n - k;
        AttributedString candidate;
        if (truncateLocation == 1) {
            // Never cut a surrogate pair in two.
            if (m_text.at(kept - 1).isHighSurrogate())
                continue;
            candidate = substring({0, kept});
            candidate.append(AttributedString(truncationString, attributesAt(kept - 1)));
        } else {
            // Here `k` is the first kept character, which must not be the second half of a pair
            // whose first half was dropped.
            if (m_text.at(k).isLowSurrogate())
                continue;
            candidate = AttributedString(truncationString, attributesAt(k));
            candidate.append(substring({k, kept}));
        }
        if (candidate.size(measure).width() <= width)
            return candidate;
    }
    // Not even one character fits beside the truncation string, and that string is not returned
    // alone.
    return {};
}
