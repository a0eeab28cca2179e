#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

#include <QFont>

// The line-break modes that lay a paragraph out on one line and shorten it
// to that line's width.
bool isTruncatingLineBreakMode(LineBreakMode mode);

// What a paragraph laid out with a truncating mode shows in `width` points:
// the paragraph itself when it fits; else as many of its characters as fit
// with an ellipsis ("…") where the mode cuts it (the start, the middle or the
// end), the ellipsis styled like the kept character beside it; the ellipsis
// alone when not even one character fits. Runs without a font measure in
// `defaultFont`, as the lines are laid out.
AttributedString truncatedLine(const AttributedString &paragraph, LineBreakMode mode, qreal width,
                               const QFont &defaultFont);

// What the last line of a text cut short shows in `width` points: as many of
// `text`'s first characters as fit with an ellipsis after them, white space
// before the ellipsis left out, so the reader sees that more was to come;
// the ellipsis alone when not even one character fits.
AttributedString lineEndingInEllipsis(const AttributedString &text, qreal width, const QFont &defaultFont);
