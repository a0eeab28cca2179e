#pragma once

#include "platform/store/ManagedObjectModel.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class ManagedObject;

// Reads a document store file into objects that belong to no context yet.
// Everything is checked before anything is handed over: the XML itself (no
// document type declarations, hence no entities), the format version, the
// entities and property names against the model, every value against its
// type, every reference against the objects of the file and against its
// inverse. An error names the line where it was found.
class XmlStoreReader
{
public:
    explicit XmlStoreReader(std::shared_ptr<const ManagedObjectModel> model);
    ~XmlStoreReader();

    bool read(const QString &path, QString *error);

    QString storeIdentifier() const { return m_storeIdentifier; }
    quint64 nextNumber() const { return m_nextNumber; }
    std::vector<std::shared_ptr<ManagedObject>> takeObjects() { return std::move(m_objects); }

private:
    struct Reference;
    bool parse(const QByteArray &content, QString *error);
    bool resolveReferences(QString *error);
    bool checkInverses(QString *error) const;

    std::shared_ptr<const ManagedObjectModel> m_model;
    QString m_storeIdentifier;
    quint64 m_nextNumber = 1;
    std::vector<std::shared_ptr<ManagedObject>> m_objects;
    std::vector<qint64> m_objectLines;
    std::vector<Reference> m_references;
};
