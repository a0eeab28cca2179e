#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture found in an old file: a picture hunk of an old document, or an
// icon or picture resource of a classic resource file.
struct LegacyPicture
{
    // Null when the data could not be decoded.
    QImage image;
    // The data of the old picture format, when the picture came as such; an
    // undecodable one is saved as this.
    QByteArray pictData;
    // The hunk ID or resource number.
    qint64 resourceID = 0;
    QString resourceName;
    // The four-character type it was read from: "PICT", "icl8", "ICN#", "ICON".
    QString type;

    bool isDecoded() const { return !image.isNull(); }
};

// Pictures without a name of their own are named after the file they came
// from, "Family 1", "Family 2", ...
class LegacyPictureNames
{
public:
    explicit LegacyPictureNames(const QString &sourcePath);

    // The file's name without its extension; a companion file's "._" goes too.
    const QString &sourceName() const { return m_sourceName; }
    QString next() { return QStringLiteral("%1 %2").arg(m_sourceName).arg(m_counter++); }

private:
    QString m_sourceName;
    int m_counter = 1;
};
