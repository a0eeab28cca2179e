#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <optional>

// Writes the pictures of a published page beside it: an element's picture
// in the export's format, named from the element's link prefix, inside the
// export's folder whatever the prefix holds.
class WebPictureWriter
{
public:
    enum class Format {
        Png,
        Gif,
        // Quality 0.7, progressive.
        Jpeg,
    };
    enum class PngCompression {
        // Quick to write, for a picture a shrinking tool rewrites anyway.
        Standard,
        // The smallest file zlib makes, for a picture kept as written.
        Highest,
    };
    // The format the options' "imageFormat" names (0 PNG, 1 GIF, else JPEG).
    static Format formatFromOptions(const QVariantMap &options);
    static QString extension(Format format);
    static std::optional<QByteArray> encoded(const QImage &picture, Format format, QString *error = nullptr,
                                             PngCompression compression = PngCompression::Standard);

    // The link prefix as a relative path that cannot leave its folder: each
    // component one safe file name.
    static QString safeRelativePath(const QString &path);

    // Whether the options name a folder to write pictures into.
    static bool savesPictures(const QVariantMap &options);

    struct Written
    {
        // The relative path, for the link and "createdFiles"; empty when
        // nothing was written.
        QString link;
        // Where it was to go and why it did not, when it did not.
        QString failedPath;
        QString error;
    };
    // Writes `picture` as the options' prefix followed by `nameSuffix` and
    // the format's extension. Nothing at all without a save folder.
    static Written write(const QImage &picture, const QVariantMap &options, const QString &nameSuffix);
    // Writes as write() does and hands the outcome back in the options: the
    // link joins "createdFiles"; a picture that could not be written joins
    // "failedFiles" and is logged under `writer` (the class and method).
    // Answers the link, empty when nothing was written.
    static QString writeRecorded(const QImage &picture, QVariantMap &options, const QString &nameSuffix,
                                 const char *writer);
};
