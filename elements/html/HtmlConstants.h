#pragma once

#include <QString>

// Keys of the options dictionary the web export hands to each element that
// writes itself as HTML, and the string table of the fragments.

inline const QString OVWebExportStringsTable = QStringLiteral("OVWebExportStrings");

// Bool: only the position and the size, no frame and no background.
inline const QString DisplayItemHtmlRepVeryBasic = QStringLiteral("veryBasicHtml");
// Number: added to every top coordinate.
inline const QString HtmlVerticalOffsetKey = QStringLiteral("verticalOffset");
// String: the folder pictures are written into; none, no picture is written.
inline const QString HtmlSavePathKey = QStringLiteral("savePath");
// Int: 0 PNG, 1 GIF, anything else JPEG.
inline const QString HtmlImageFormatKey = QStringLiteral("imageFormat");
// String: the relative path and start of the name of an element's pictures,
// their link and their file under the save folder alike.
inline const QString HtmlImageLinkPathAndPrefixKey = QStringLiteral("imageLinkPathAndPrefix");
// Strings, written by the element: the relative paths of the files it wrote.
inline const QString HtmlCreatedFilesKey = QStringLiteral("createdFiles");
// Strings, written by the element: the paths of pictures it could not write
// (and so left unlinked), for the export to tell the user.
inline const QString HtmlFailedFilesKey = QStringLiteral("failedFiles");
