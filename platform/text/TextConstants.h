#pragma once

#include <QString>

// Attribute names of styled text. They are stored in archives, so their texts
// must never change.
inline const QString FontAttributeName = QStringLiteral("FontAttributeName");                       // QFont
inline const QString ForegroundColorAttributeName = QStringLiteral("ForegroundColorAttributeName"); // QColor
inline const QString ParagraphStyleAttributeName = QStringLiteral("ParagraphStyleAttributeName");   // ParagraphStyle
inline const QString LinkAttributeName = QStringLiteral("LinkAttributeName");                       // QString (absolute URL)
inline const QString UnderlineStyleAttributeName = QStringLiteral("UnderlineStyleAttributeName");   // int, 1 = single
inline const QString AttachmentAttributeName = QStringLiteral("AttachmentAttributeName");           // TextAttachmentPointer

// The one character an attachment stands on.
inline constexpr char16_t AttachmentCharacter = 0xFFFC;
