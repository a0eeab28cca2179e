#pragma once

#include "platform/store/XmlStoreFormat.h"

#include <QString>

class FolderHandle;
class ManagedObjectContext;
class QFileDevice;

// Writes every registered object of a context, with its persistent attributes
// and relationships, to the document store file `name` of `folder`; the file
// is replaced only when everything was written (FolderSaveFile), and never
// with one larger than `largest` (a store no reader takes).
class XmlStoreWriter
{
public:
    static bool write(const ManagedObjectContext &context, const FolderHandle &folder, const QString &name,
                      QString *error, qint64 largest = XmlStoreFormat::largestStore);

private:
    static bool writeObjects(const ManagedObjectContext &context, QFileDevice &file, qint64 largest, QString *reason);
};
