/*
 * Fills in a start folder and one file type for each image format Qt's readers report at run time,
 * so installed image plugins widen the choice.
 */
#include "platform/prompt/PicturePanelRequest.h"

#include "platform/files/UserPictureLibrary.h"

#include <QImageReader>
#include <QStandardPaths>

FilePanelRequest picturePanelRequest()
{
    FilePanelRequest request;
    request.directory = userOrvanePicturesPath(CreateIfMissing::No);
    if (request.directory.isEmpty())
        request.directory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        request.allowedFileTypes.append(QString::fromLatin1(format));
    return request;
}
