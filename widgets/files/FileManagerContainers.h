#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>

// Folders and what is in them. None of these follows a link into another
// folder: a link inside a folder is an object of that folder, so deleting or
// walking a folder never reaches outside it. A folder given as a link is no
// folder (NotADirectory).

// Deletes everything inside the folder, depth first, first making each
// folder on the way writable for its owner so its contents can go. The
// first failure stops it and is answered; what was deleted stays deleted.
FSResult FSDeleteContainerContents(const QString &container);

// The contents, then the folder itself. NotADirectory when it is no folder.
FSResult FSDeleteContainer(const QString &container);

// Called for every object below the folder, depth first (a folder before its
// contents), with its level (1 for the folder's own objects), until it
// answers true. `maxLevels` 0 means every level. The information the
// toolbox chose by bitmap and flags is all in the QFileInfo; the filter's
// argument is whatever the function object holds. ParameterError without a
// filter; a folder that cannot be read stops the walk with its failure.
using FSIterateFilter = std::function<bool(const QFileInfo &object, int level)>;
FSResult FSIterateContainer(const QString &container, int maxLevels, const FSIterateFilter &iterateFilter);

// The folder's own objects, sorted by name, and their count; whether the
// folder changed while it was read when `containerChanged` is given.
// ParameterError without `items` or `actualObjects`.
FSResult FSGetDirectoryItems(const QString &container, QList<QString> *items, qsizetype *actualObjects,
                             bool *containerChanged);

// A name that is in neither folder: `startSeed` as eight upper-case
// hexadecimal digits, counted up until free; `startSeed` is left at the
// number used. ParameterError without `startSeed` or `uniqueName`.
FSResult GenerateUniqueHFSUniStr(quint32 *startSeed, const QString &dir1, const QString &dir2, QString *uniqueName);
