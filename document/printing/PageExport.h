#pragma once

#include "document/DocumentError.h"

#include <QByteArray>

#include <optional>

class CalendarDocument;
class CalendarLayout;

// The formats of Export As, numbered as the "ExportAsFormat" setting keeps
// them.
enum class PageExportFormat {
    Tiff = 0,
    Pdf = 1,
};

// The current page of a layout as a file of its own, drawn as output draws
// it (no window, no selection, at actual size, pictures at full
// resolution): a TIFF picture at 300 dots per inch (a
// 612 x 792 point page is 2550 x 3300 pixels), LZW-compressed, transparent
// where the page has no background; or a one-page PDF of the page's size in
// points.
class PageExport
{
public:
    static constexpr int TiffDotsPerInch = 300;

    // Empty when the page cannot be drawn or encoded (logged).
    static QByteArray tiffRepresentation(CalendarLayout &layout);
    static QByteArray pdfRepresentation(CalendarLayout &layout);

    // Writes the current page of the document's current layout to `path`,
    // atomically: a file already there is replaced only by the complete new
    // one. Error 2 (ReplacingExistingFile) when what is at the path cannot be
    // replaced, 5 (ExportAsWrite) when the page gives no data or the file
    // cannot be written.
    static std::optional<DocumentError> exportCurrentPage(CalendarDocument &document, const QString &path,
                                                          PageExportFormat format);
};
