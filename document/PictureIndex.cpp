#include "document/PictureIndex.h"

#include "document/DocumentConstants.h"
#include "platform/files/SafeFileName.h"
#include "platform/strings/StringFormat.h"
#include "platform/text/PageResolution.h"

QString PictureIndex::addImage(const QImage &image, const QString &wishedName)
{
    if (image.isNull())
        return {};
    // Names become file names in the document's picture folder.
    const QString name = uniqueName(safeFileNameComponent(wishedName, PastedImageDefaultName));
    m_images.insert(name, image);
    return name;
}

QSizeF PictureIndex::nativeSizeForImageNamed(const QString &name) const
{
    const QImage image = m_images.value(name);
    if (image.isNull())
        return QSizeF(0, 0);
    // Dots per metre to points (72 per inch). Pictures without a resolution
    // count as 72 dpi; Qt reads a file that records none with the resolution
    // it gives every new picture, so that one counts as none too (else such a
    // picture would be placed at three quarters of its pixel size). A file
    // keeps whole dots per metre, which miss whole dots per inch (72 dpi is
    // stored as 2835, 72.009): rounded back, a picture of one pixel per point,
    // such as an element's, comes back at its size.
    static const int unrecordedDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    const auto points = [](int pixels, int dotsPerMeter) {
        const int dotsPerInch = qRound(dotsPerMeter * 0.0254);
        const bool recorded = dotsPerInch > 0 && dotsPerMeter != unrecordedDotsPerMeter;
        return recorded ? pixels * double(PagePointsPerInch) / dotsPerInch : double(pixels);
    };
    return {points(image.width(), image.dotsPerMeterX()), points(image.height(), image.dotsPerMeterY())};
}

QString PictureIndex::uniqueName(const QString &wishedName) const
{
    QString name = wishedName;
    for (int k = 2; m_images.contains(name); ++k)
        name = stringWithFormat(QStringLiteral("%@ %i"), {wishedName, k});
    return name;
}
