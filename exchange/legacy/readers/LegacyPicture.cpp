/*
 * Works out the base name that numbered picture names are built on.
 */
#include "exchange/legacy/readers/LegacyPicture.h"

#include <QFileInfo>

LegacyPictureNames::LegacyPictureNames(const QString &sourcePath)
    : m_sourceName(QFileInfo(sourcePath).completeBaseName())
{
    // The prefix is cut before the extension, since in "._Family" its dot would pass for the
    // extension's and leave an empty name.
    const QString companionPrefix = QStringLiteral("._");
    if (QFileInfo(sourcePath).fileName().startsWith(companionPrefix))
        m_sourceName = QFileInfo(QFileInfo(sourcePath).fileName().mid(companionPrefix.size())).completeBaseName();
}
