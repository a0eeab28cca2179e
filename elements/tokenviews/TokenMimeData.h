#pragma once

#include "platform/text/AttributedString.h"

#include <QString>

#include <optional>

class QMimeData;

// Token text on the clipboard and in drags: the archive of the text under
// "KWTokenStringPBType", beside its resolved plain text for other programs.
class TokenMimeData
{
public:
    static QMimeData *mimeDataForText(const AttributedString &text);
    // The token text of the data; nothing when it holds none or what it holds
    // does not read as token text (then the plain text is the fallback).
    static std::optional<AttributedString> tokenText(const QMimeData *data);
    // The data's plain text without token characters, which plain text
    // cannot carry.
    static QString plainText(const QMimeData *data);
};
