#pragma once

#include "exchange/legacy/readers/LegacyPicture.h"

#include <QList>
#include <QString>

#include <optional>

class ClassicResourceFile;

// The classic icon resources of a resource file as pictures: 32 x 32 colour
// icons ('icl8', masked by the 'ICN#' of the same number, opaque without
// one), black-and-white icons with a mask ('ICN#') and without ('ICON'),
// and, since users kept them there too, pictures ('PICT'). Resources too
// short for their kind are skipped. Unnamed ones are named after the file,
// one running number over all kinds.
class ClassicIcons
{
public:
    static constexpr int IconSize = 32;

    // None when the file holds no resources that can be read.
    static std::optional<QList<LegacyPicture>> carbonIconResourcesAsImagesAtPath(const QString &path);
    static QList<LegacyPicture> iconRecords(const ClassicResourceFile &file, const QString &sourcePath);

    // The pictures of single resources; null when the data is too short.
    static QImage colourIcon(QByteArrayView icl8, QByteArrayView icnMask);
    static QImage maskedIcon(QByteArrayView icnData);
    static QImage plainIcon(QByteArrayView iconData);
};
