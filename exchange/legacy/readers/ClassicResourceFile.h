#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTypeInfo>

#include <optional>

// One resource of a classic resource file; its data is the file's
// (ClassicResourceFile::data).
struct ClassicResource
{
    quint32 type = 0;
    qint16 id = 0;
    // None when the resource has no name or its name cannot be read.
    std::optional<QString> name;
    qsizetype offset = 0;
    qsizetype length = 0;
};

Q_DECLARE_TYPEINFO(ClassicResource, Q_RELOCATABLE_TYPE);

// A reader of the published layout of classic resource files: a header of
// four offsets and lengths, the data, and the map with its type list,
// reference lists and names. It reads a raw resource file, or the resource
// fork kept in a "._NAME" companion file.
//
// As with old documents, what lies outside the file (a type entry, a
// reference list, a resource's data) is skipped and counted and the rest is
// read; at most MaximumLegacyHunks resources are read.
class ClassicResourceFile
{
public:
    // None when the bytes do not hold a header, or its data or map lie
    // outside them.
    static std::optional<ClassicResourceFile> fromForkData(const QByteArray &fork);
    // A companion file's resource fork, or else the bytes as a raw fork.
    static std::optional<ClassicResourceFile> fromContents(const QByteArray &contents);
    // The file's resources: the file itself, or its "._NAME" companion in the
    // same folder when the file holds none (its data fork was copied alone).
    static std::optional<ClassicResourceFile> openFileWithPath(const QString &path);
    // The resource fork of a companion file; none when it has no such entry.
    static std::optional<QByteArray> companionResourceFork(const QByteArray &contents);

    // In the map's order: types in turn, each type's references in turn.
    const QList<ClassicResource> &resources() const { return m_resources; }
    QByteArrayView data(const ClassicResource &resource) const
    {
        return QByteArrayView(m_fork).sliced(resource.offset, resource.length);
    }
    int skippedCount() const { return m_skipped; }
    qsizetype forkSize() const { return m_fork.size(); }

private:
    ClassicResourceFile() = default;

    QByteArray m_fork;
    QList<ClassicResource> m_resources;
    int m_skipped = 0;
};
