#pragma once

#include <QString>

class FolderHandle;
class ManagedObjectContext;
class QFileDevice;

// Writes every registered object of a context, with its persistent attributes
// and relationships, to the document store file `name` of `folder`; the file
// is replaced only when everything was written (FolderSaveFile).
class XmlStoreWriter
{
public:
    static bool write(const ManagedObjectContext &context, const FolderHandle &folder, const QString &name,
                      QString *error);

private:
    static bool writeObjects(const ManagedObjectContext &context, QFileDevice &file);
};
