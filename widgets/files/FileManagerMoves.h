#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QString>

// Moving, renaming, copying and exchanging objects. A new name must be one
// name component (BadName otherwise), so nothing lands outside the folder
// asked for; an existing object of that name is never replaced
// (DuplicateName). The text encoding hints of the toolbox are gone: names
// are Unicode throughout.

// Moves the object into `destDirectory` under `newName` in one step (no
// temporary name is needed for that here). ParameterError without a name;
// DifferentVolume when the folder is on another volume. `newRef`, when
// given, is the object's new path.
FSResult FSMoveRenameObjectUnicode(const QString &ref, const QString &destDirectory, const QString &newName,
                                   QString *newRef);

// Copies the file into `destDirectory` under `newName` (its own name when
// empty), with its mode bits. NotAFile for a folder.
FSResult FSCopyFile(const QString &source, const QString &destDirectory, const QString &newName, QString *newRef);

// Exchanges two files on one volume: each path then names what the other
// did. In one atomic step where the volume can, else through a unique
// temporary name beside the first. NotAFile unless both are files;
// DifferentVolume across volumes. The paths go on naming the same places,
// so the new references, when asked for, are the paths given.
FSResult FSExchangeObjectsCompat(const QString &sourceRef, const QString &destRef, QString *newSourceRef,
                                 QString *newDestRef);
