#include "document/printing/PageExport.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLogging.h"
#include "document/printing/LayoutPageDrawing.h"
#include "document/printing/PrintingState.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "platform/text/PageResolution.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace {

// What the TIFF writer takes for LZW.
constexpr int TiffLzwCompression = 1;
constexpr double InchesPerMetre = 1 / 0.0254;

QRectF pageRect(const CalendarLayout &layout)
{
    return QRectF(0, 0, layout.width(), layout.height());
}

// Every element drawn from its vector layer, so the picture is as sharp as
// its resolution allows.
void drawPage(CalendarLayout &layout, QPainter &painter)
{
    // Pictures keep every pixel, not a JPEG's approximation of them.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    drawLayoutPage(layout, painter, pageRect(layout), ElementDrawingCache::Output::Vector);
}

// The page as a PDF, photos passed through `photos` when given; empty when
// the PDF cannot be written (logged).
QByteArray pdfOfPage(CalendarLayout &layout, PdfPhotoPassThrough *photos)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One unit of the PDF's drawing is one point.
    writer.setResolution(PagePointsPerInch);
    writer.setPageSize(QPageSize(pageRect(layout).size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        qCWarning(documentLog, "PageExport::pdfRepresentation: the PDF could not be started");
        return {};
    }
    {
        std::optional<PdfPhotoPassThrough::Current> passingThrough;
        if (photos)
            passingThrough.emplace(*photos);
        drawPage(layout, painter);
    }
    if (!painter.end()) {
        qCWarning(documentLog, "PageExport::pdfRepresentation: the PDF could not be finished");
        return {};
    }
    buffer.close();
    return pdf;
}

} // namespace

QByteArray PageExport::tiffRepresentation(CalendarLayout &layout)
{
    const double pixelsPerPoint = double(TiffDotsPerInch) / PagePointsPerInch;
    // Multiplied first: a whole number of pixels stays whole.
    const auto pixelsFor = [](double points) { return int(std::ceil(points * TiffDotsPerInch / PagePointsPerInch)); };
    const QSize pixels(pixelsFor(layout.width()), pixelsFor(layout.height()));
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        qCWarning(documentLog, "PageExport::tiffRepresentation: no picture of %d x %d pixels", pixels.width(),
                  pixels.height());
        return {};
    }
    // A page is paper: what its background leaves bare is white, and the
    // picture has no transparency for viewers and print services to show
    // as black.
    picture.fill(Qt::white);
    // Drawn in points, as every page is; the resolution is set after.
    setPageResolution(picture);
    {
        const PrintingState exporting(layout, OutputPurpose::PageExport);
        QPainter painter(&picture);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        drawPage(layout, painter);
    }
    picture.convertTo(QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(TiffDotsPerInch * InchesPerMetre));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(TiffLzwCompression);
    if (!writer.write(picture)) {
        qCWarning(documentLog, "PageExport::tiffRepresentation: %s", qPrintable(writer.errorString()));
        return {};
    }
    return tiff;
}

QByteArray PageExport::pdfRepresentation(CalendarLayout &layout)
{
    const PrintingState exporting(layout, OutputPurpose::PageExport);
    PdfPhotoPassThrough photos;
    const QByteArray drawn = pdfOfPage(layout, &photos);
    if (drawn.isEmpty())
        return {};
    if (QByteArray pdf = photos.substituted(drawn); !pdf.isEmpty())
        return pdf;
    qCWarning(documentLog, "PageExport::pdfRepresentation: the photos are drawn as pixels");
    return pdfOfPage(layout, nullptr);
}

std::optional<DocumentError> PageExport::exportCurrentPage(CalendarDocument &document, const QString &path,
                                                           PageExportFormat format)
{
    const QFileInfo target(path);
    // A folder is never replaced by a file.
    if (target.isDir())
        return DocumentError::make(DocumentErrorCode::ReplacingExistingFile, path);
    CalendarLayout *layout = document.currentLayout();
    const QByteArray data = !layout ? QByteArray()
        : format == PageExportFormat::Tiff ? tiffRepresentation(*layout)
                                          : pdfRepresentation(*layout);
    if (data.isEmpty())
        return DocumentError::make(DocumentErrorCode::ExportAsWrite, path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return DocumentError::make(DocumentErrorCode::ExportAsWrite, path, file.errorString());
    const bool replacing = target.exists();
    if (!file.commit()) {
        // Written in full beside it: only putting it in the old one's place failed.
        return DocumentError::make(replacing ? DocumentErrorCode::ReplacingExistingFile : DocumentErrorCode::ExportAsWrite,
                                   path, file.errorString());
    }
    return std::nullopt;
}
