#pragma once

#include <QStringView>

#include <algorithm>

// The integer a piece of a rule's text starts with (after blanks, with an
// optional sign), 0 when there is none. A number of more digits than any
// part of a rule may hold reads as 2^40 (or its negative), never wrapped.
// `end`, where given, is left after the digits, 0 when there are none.
inline qint64 leadingNumber(QStringView text, qsizetype *end = nullptr)
{
    constexpr qint64 Huge = qint64(1) << 40;
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    const qsizetype digitsStart = at;
    qint64 value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min(value * 10 + (text[at].unicode() - u'0'), Huge);
    if (end)
        *end = at > digitsStart ? at : 0;
    return negative ? -value : value;
}
