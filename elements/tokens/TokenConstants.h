#pragma once

#include <QString>

// Texts of the token system that other code, archives and the clipboard name.

// The invisible marker every token sits behind: the first of a token's two
// characters, the second being the attachment character.
inline constexpr char16_t TokenMarkerCharacter = 0x0001;
inline const QString ZeroWidthNonBreakingSpaceString = QString(QChar(TokenMarkerCharacter));

// The clipboard format of token text: the archive of the copied text.
inline const QString KWTokenStringPBType = QStringLiteral("KWTokenStringPBType");

// Posted, coalesced per token, when one of a token's defining values changed.
inline const QString KWTokenChangedNotification = QStringLiteral("KWTokenChangedNotification");

// Keys of the parameters a token's text is resolved with.
inline const QString DateTokenDateParam = QStringLiteral("DateTokenDateParam");             // CalendarDate
inline const QString DateTokenCalendarParam = QStringLiteral("DateTokenCalendarParam");     // calendarParam()
inline const QString DateTokenTypeFlagsParam = QStringLiteral("DateTokenTypeFlagsParam");   // unsigned
inline const QString DateTokenSubtypeFlagsParam = QStringLiteral("DateTokenSubtypeFlagsParam"); // unsigned, unused

// The attachment kind of a token in archived text, and the key of its class in
// the token's archived fields. Stored in documents: never change them.
inline const QString KWTokenTextAttachmentKind = QStringLiteral("KWTokenTextAttachment");
inline const QString TokenArchiveTokenKey = QStringLiteral("token");
inline const QString TokenArchiveClassKey = QStringLiteral("class");
