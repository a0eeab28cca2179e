#include "elements/html/WebPictureWriter.h"

#include "elements/ElementsLogging.h"
#include "elements/html/HtmlConstants.h"
#include "graphics/GifEncoding.h"
#include "platform/files/SafeFileName.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

constexpr int JpegQuality = 70;

const QString UnnamedPicture = QStringLiteral("picture");

} // namespace

WebPictureWriter::Format WebPictureWriter::formatFromOptions(const QVariantMap &options)
{
    switch (options.value(HtmlImageFormatKey, 0).toInt()) {
    case 0:
        return Format::Png;
    case 1:
        return Format::Gif;
    default:
        return Format::Jpeg;
    }
}

QString WebPictureWriter::extension(Format format)
{
    switch (format) {
    case Format::Png:
        return QStringLiteral("png");
    case Format::Gif:
        return QStringLiteral("gif");
    case Format::Jpeg:
        break;
    }
    return QStringLiteral("jpg");
}

std::optional<QByteArray> WebPictureWriter::encoded(const QImage &picture, Format format, QString *error,
                                                    PngCompression compression)
{
    if (format == Format::Gif)
        return gifData(picture, error);
    QByteArray data;
    QBuffer buffer(&data);
    QImageWriter writer(&buffer, format == Format::Png ? "png" : "jpeg");
    if (format == Format::Jpeg) {
        writer.setQuality(JpegQuality);
        writer.setProgressiveScanWrite(true);
    }
    // Qt's PNG writer takes its zlib level from the quality: 0 is level 9.
    if (format == Format::Png && compression == PngCompression::Highest)
        writer.setQuality(0);
    // JPEG has no alpha: what is transparent goes onto white, as on the page.
    QImage flattened = picture;
    if (format == Format::Jpeg && picture.hasAlphaChannel()) {
        flattened = QImage(picture.size(), QImage::Format_RGB32);
        flattened.fill(Qt::white);
        QPainter(&flattened).drawImage(0, 0, picture);
    }
    if (!writer.write(flattened)) {
        if (error)
            *error = writer.errorString();
        return std::nullopt;
    }
    return data;
}

QString WebPictureWriter::safeRelativePath(const QString &path)
{
    QStringList components;
    for (const QString &component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        components << safeFileNameComponent(component, UnnamedPicture);
    return components.isEmpty() ? UnnamedPicture : components.join(QLatin1Char('/'));
}

bool WebPictureWriter::savesPictures(const QVariantMap &options)
{
    return !options.value(HtmlSavePathKey).toString().isEmpty();
}

WebPictureWriter::Written WebPictureWriter::write(const QImage &picture, const QVariantMap &options,
                                                  const QString &nameSuffix)
{
    if (!savesPictures(options))
        return {};
    const QString folder = options.value(HtmlSavePathKey).toString();
    const Format format = formatFromOptions(options);
    const QString link = safeRelativePath(options.value(HtmlImageLinkPathAndPrefixKey).toString() + nameSuffix
                                          + QLatin1Char('.') + extension(format));
    const QString path = QDir(folder).filePath(link);
    QString error;
    const std::optional<QByteArray> data = encoded(picture, format, &error);
    if (!data)
        return {QString(), path, error};
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {QString(), path, QStringLiteral("the folder could not be made")};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return {QString(), path, file.errorString()};
    return {link, QString(), QString()};
}

QString WebPictureWriter::writeRecorded(const QImage &picture, QVariantMap &options, const QString &nameSuffix,
                                        const char *writer)
{
    const Written written = write(picture, options, nameSuffix);
    const auto record = [&options](const QString &key, const QString &entry) {
        QStringList list = options.value(key).toStringList();
        list << entry;
        options.insert(key, list);
    };
    if (!written.link.isEmpty()) {
        record(HtmlCreatedFilesKey, written.link);
    } else if (!written.failedPath.isEmpty()) {
        qCWarning(elementsLog, "%s: failed to write image %s: %s", writer, qPrintable(written.failedPath),
                  qPrintable(written.error));
        record(HtmlFailedFilesKey, written.failedPath);
    }
    return written.link;
}
