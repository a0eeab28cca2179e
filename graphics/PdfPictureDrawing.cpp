#include "graphics/PdfPictureDrawing.h"

#include "graphics/JpegPictureSources.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "graphics/ScopedPainterState.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace {

// Qt's PDF writer encodes a picture as JPEG unless told to keep its pixels;
// the hint is the painter's for one picture, then as it was.
class LosslessFor
{
public:
    LosslessFor(QPainter &painter, bool lossless)
        : m_painter(painter)
        , m_was(painter.testRenderHint(QPainter::LosslessImageRendering))
    {
        m_painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    }
    ~LosslessFor() { m_painter.setRenderHint(QPainter::LosslessImageRendering, m_was); }
    Q_DISABLE_COPY_MOVE(LosslessFor)

private:
    QPainter &m_painter;
    bool m_was;
};

} // namespace

void drawPicture(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source,
                 Qt::ImageConversionFlags conversion)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || image.hasAlphaChannel()
        || !JpegPictureSources::isFromJpegFile(image)) {
        painter.drawImage(target, image, source, conversion);
        return;
    }
    PdfPhotoPassThrough *passThrough = PdfPhotoPassThrough::current();
    if (passThrough && source == QRectF(image.rect())) {
        if (const std::optional<PdfPhotoPassThrough::StandIn> standIn = passThrough->standInFor(image)) {
            const ScopedPainterState state(painter);
            painter.setRenderHint(QPainter::LosslessImageRendering);
            const QTransform photoToTarget = QTransform::fromScale(target.width() / image.width(),
                                                                   target.height() / image.height())
                * QTransform::fromTranslate(target.x(), target.y());
            painter.setWorldTransform(standIn->placement * photoToTarget * painter.worldTransform());
            painter.drawImage(QPointF(), standIn->picture);
            return;
        }
    }
    const LosslessFor asJpeg(painter, false);
    painter.drawImage(target, image, source, conversion);
}
