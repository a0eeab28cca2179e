#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <optional>

// A picture as it travels on the pasteboard between documents: its data keyed
// by pasteboard type. Copy and paste add their own keys beside the data.
//
// A picture keeps its own file's format (a photo stays the JPEG it was): the
// file's bytes travel as they are, under the type of what they hold. A
// picture without a file of a known type travels as PNG.
QVariantMap pasteboardDictionary(const QImage &image);
// Empty when the data is no picture of a type that travels whole.
QVariantMap pasteboardDictionaryForFile(const QByteArray &fileData);

// A picture file's bytes and its format as the picture readers name it
// ("jpeg", "png").
struct PictureFileData
{
    QByteArray data;
    QByteArray format;
};
// The picture file such a dictionary carries: the first of the known types
// present whose bytes are what the type says. Nothing otherwise.
std::optional<PictureFileData> pictureFileWithPasteboardDictionary(const QVariantMap &dictionary);
// What picture format the bytes hold, told by their contents, not by any
// name; null when none the readers know.
QByteArray pictureFormatOfData(const QByteArray &data);
// The file-name extension a picture of the format is stored with; null for
// a format that does not travel.
QString extensionForPictureFormat(const QByteArray &format);
