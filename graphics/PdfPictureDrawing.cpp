#include "graphics/PdfPictureDrawing.h"

#include "graphics/JpegPictureSources.h"
#include "graphics/PdfPhotoPassThrough.h"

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
        if (const QImage standIn = passThrough->standInFor(image); !standIn.isNull()) {
            const LosslessFor kept(painter, true);
            painter.drawImage(target, standIn);
            return;
        }
    }
    const LosslessFor asJpeg(painter, false);
    painter.drawImage(target, image, source, conversion);
}
