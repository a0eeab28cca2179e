// Writes the icons and pictures of a classic resource file (or of its "._"
// companion file) into a folder, PNG for each one that decodes and the old
// picture format for pictures that do not, and prints one line per picture:
// type, ID, name and the file written, separated by tabs. Exit status 2, with
// a message, when the file holds no resources that can be read; 1 when a
// picture could not be written.
#include "exchange/legacy/LegacyPictureSaving.h"
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/PictDecoder.h"
#include "graphics/ImageEncoding.h"

#include <QDir>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int WriteFailed = 1;
constexpr int Refused = 2;

int usage()
{
    std::fprintf(stderr, "usage: classic_icons FILE --out DIR\n");
    return Refused;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4 || arguments.at(2) != QStringLiteral("--out"))
        return usage();
    const QString source = arguments.at(1);
    const QString folder = arguments.at(3);
    const std::optional<QList<LegacyPicture>> pictures = ClassicIcons::carbonIconResourcesAsImagesAtPath(source);
    if (!pictures) {
        std::fprintf(stderr, "classic_icons: %s holds no classic resources that can be read\n", qPrintable(source));
        return Refused;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "classic_icons: cannot make the folder %s\n", qPrintable(folder));
        return WriteFailed;
    }
    int status = 0;
    for (const LegacyPicture &picture : *pictures) {
        const std::optional<QString> path = picture.isDecoded()
            ? LegacyPictureSaving::writeNewFile(folder, picture.resourceName, QStringLiteral("png"), encodedImage(picture.image, "png"))
            : LegacyPictureSaving::writeNewFile(folder, picture.resourceName, QStringLiteral("pict"),
                                                QByteArray(PictDecoder::FileHeaderSize, '\0') + picture.pictData);
        if (!path) {
            std::fprintf(stderr, "classic_icons: cannot write %s\n", qPrintable(picture.resourceName));
            status = WriteFailed;
            continue;
        }
        std::printf("%s\t%lld\t%s\t%s\n", qPrintable(picture.type), picture.resourceID,
                    picture.resourceName.toUtf8().constData(), path->toUtf8().constData());
    }
    return status;
}
