/*
 * Resolves a symbolic link by stepping from link to target until a path is no link, telling apart
 * plain paths, resolved links and broken ones; the second function reduces that to a path and a
 * warning.
 */
#include "widgets/files/AliasPath.h"

#include "widgets/WidgetsLogging.h"

#include <QFileInfo>

ResolvedAliasPath resolveAliasPath(const QString &path)
{
    QFileInfo link(path);
    if (path.isEmpty() || !link.isSymLink())
        return {path, AliasResolution::NotAnAlias, {}};
    // A chain of 40 links still resolves, on the last pass; a loop such as a to b to a uses up all
    // passes and ends as Broken.
    for (int depth = 0; depth < MaximumAliasChain; ++depth) {
        const QFileInfo target(link.symLinkTarget());
        // Tested before exists(), which for a link would answer for what it points to.
        if (!target.isSymLink()) {
            if (!target.exists())
                return {path, AliasResolution::Broken, target.filePath()};
            return {target.absoluteFilePath(), AliasResolution::Resolved, {}};
        }
        link = target;
    }
    return {path, AliasResolution::Broken, link.filePath()};
}

QString pathFromAliasPath(const QString &path)
{
    const ResolvedAliasPath resolved = resolveAliasPath(path);
    if (resolved.resolution == AliasResolution::Broken)
        qCWarning(widgetsLog).noquote() << "pathFromAliasPath: the alias" << path
                                        << "is broken: its links end at" << resolved.missingTarget;
    return resolved.path;
}
