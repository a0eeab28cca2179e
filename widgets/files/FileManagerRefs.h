#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// What the file-system utility functions share about references (paths).

// The path as the system takes it.
QByteArray nativeRefPath(const QString &ref);

// The object itself, links not followed: a link is an object of its own.
FSResult lstatRef(const QString &ref, struct stat &info);

// A name from outside that must name one object inside a folder: not empty,
// not "." or "..", without "/" or NUL, and at most NAME_MAX bytes.
bool isSingleNameComponent(const QString &name);

// `name` inside the folder `directory`, which must be an existing folder
// (links to folders count); BadName for a name that would leave it.
FSResult childRef(const QString &directory, const QString &name, QString *child);
