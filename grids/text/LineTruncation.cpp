#include "grids/text/LineTruncation.h"

#include "grids/text/LineFragment.h"
#include "grids/text/TextStorage.h"
#include "platform/text/PageResolution.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

const QString Ellipsis(QChar(0x2026));

qreal naturalWidth(const AttributedString &text, const QFont &defaultFont)
{
    TextStorage storage(text, defaultFont);
    QTextLayout &layout = storage.textLayout();
    layout.beginLayout();
    qreal width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(UnboundedLineWidth);
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return width;
}

// Where `kept` of the paragraph's characters end up when the mode cuts the
// rest: the ranges kept before and after the ellipsis.
struct Cut
{
    TextRange before;
    TextRange after;
};

Cut cutKeeping(const QString &text, LineBreakMode mode, int kept)
{
    const int length = int(text.size());
    int head = mode == LineBreakMode::TruncatingHead ? 0
        : mode == LineBreakMode::TruncatingMiddle    ? (kept + 1) / 2
                                                     : kept;
    // Never a surrogate pair cut in two: the half goes with the cut.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    int tailStart = length - (kept - head);
    if (tailStart < length && text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return {{0, head}, {tailStart, length - tailStart}};
}

AttributedString withEllipsis(const AttributedString &paragraph, const Cut &cut)
{
    AttributedString line = paragraph.substring(cut.before);
    const int beside = cut.before.length > 0 ? cut.before.length - 1
        : cut.after.length > 0              ? cut.after.location
                                            : 0;
    line.append(AttributedString(Ellipsis, paragraph.length() > 0 ? paragraph.attributesAt(beside)
                                                                  : AttributedString::Attributes()));
    line.append(paragraph.substring(cut.after));
    return line;
}

// How many characters the mode keeps in `width` beside an ellipsis, each
// character as wide as the default font makes it alone: no text shaped, and
// only the characters up to the cut measured. Other fonts in the text,
// kerning and joined letters make the true count differ.
int estimatedKept(const QString &characters, LineBreakMode mode, qreal width, const QFont &defaultFont)
{
    const QFontMetricsF metrics(defaultFont, pageMeasuringDevice());
    const int length = int(characters.size());
    qreal used = metrics.horizontalAdvance(Ellipsis);
    int headMeasured = 0;
    int tailMeasured = 0;
    int fits = 0;
    for (int kept = 1; kept <= length; ++kept) {
        const Cut cut = cutKeeping(characters, mode, kept);
        for (; headMeasured < cut.before.length; ++headMeasured)
            used += metrics.horizontalAdvance(characters.at(headMeasured));
        for (; tailMeasured < length - cut.after.location; ++tailMeasured)
            used += metrics.horizontalAdvance(characters.at(length - 1 - tailMeasured));
        if (used > width)
            break;
        fits = kept;
    }
    return fits;
}

// The most of `text`'s characters that fit in `width` with the ellipsis
// where the mode cuts; the width grows with every character kept. Each
// measure lays the shortened text out anew, at a cost that grows with its
// length: the search starts where the characters' own widths say the cut
// falls and widens from there by doubling steps, so that a title is mostly
// measured twice, rather than halving the whole text.
int mostKept(const AttributedString &text, LineBreakMode mode, qreal width, const QFont &defaultFont)
{
    const QString &characters = text.string();
    const int length = int(characters.size());
    const auto fitsKeeping = [&](int kept) {
        return naturalWidth(withEllipsis(text, cutKeeping(characters, mode, kept)), defaultFont) <= width;
    };
    // Kept counts from `fits` fit, from `tooMany` on none do.
    int fits = 0;
    int tooMany = length + 1;
    if (length == 0)
        return fits;
    const int guess = std::clamp(estimatedKept(characters, mode, width, defaultFont), 1, length);
    if (fitsKeeping(guess)) {
        fits = guess;
        for (int step = 1; fits + step <= length; step *= 2) {
            if (!fitsKeeping(fits + step)) {
                tooMany = fits + step;
                break;
            }
            fits += step;
        }
    } else {
        tooMany = guess;
        for (int step = 1; tooMany - step >= 1; step *= 2) {
            if (fitsKeeping(tooMany - step)) {
                fits = tooMany - step;
                break;
            }
            tooMany -= step;
        }
    }
    while (tooMany - fits > 1) {
        const int kept = (fits + tooMany) / 2;
        if (fitsKeeping(kept))
            fits = kept;
        else
            tooMany = kept;
    }
    return fits;
}

} // namespace

bool isTruncatingLineBreakMode(LineBreakMode mode)
{
    return mode == LineBreakMode::TruncatingHead || mode == LineBreakMode::TruncatingTail
        || mode == LineBreakMode::TruncatingMiddle;
}

AttributedString truncatedLine(const AttributedString &paragraph, LineBreakMode mode, qreal width,
                               const QFont &defaultFont)
{
    if (!isTruncatingLineBreakMode(mode) || naturalWidth(paragraph, defaultFont) <= width)
        return paragraph;
    return withEllipsis(paragraph, cutKeeping(paragraph.string(), mode, mostKept(paragraph, mode, width, defaultFont)));
}

AttributedString lineEndingInEllipsis(const AttributedString &text, qreal width, const QFont &defaultFont)
{
    const QString &characters = text.string();
    int kept = mostKept(text, LineBreakMode::TruncatingTail, width, defaultFont);
    while (kept > 0 && characters.at(kept - 1).isSpace())
        --kept;
    return withEllipsis(text, cutKeeping(characters, LineBreakMode::TruncatingTail, kept));
}
