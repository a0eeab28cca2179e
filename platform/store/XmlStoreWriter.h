#pragma once

#include <QString>

class ManagedObjectContext;

// Writes every registered object of a context, with its persistent attributes
// and relationships, to the document store file; the file is replaced only
// when everything was written.
class XmlStoreWriter
{
public:
    static bool write(const ManagedObjectContext &context, const QString &path, QString *error);
};
