#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <optional>

class QIODevice;

// The numbered objects of a PDF as Qt's PDF writer writes it: a header, the
// objects, one cross-reference table, a trailer. An object may be replaced
// by another of its number, written when the file is (so that a large one,
// a photo's file, need not be held); written again, the file has a
// cross-reference table that finds every object where it now is, and the
// same trailer.
class PdfObjects
{
public:
    // Nothing when the file is not of that form.
    static std::optional<PdfObjects> read(QByteArray pdf);

    // The object numbers, in the file's order.
    QList<int> numbers() const;
    // From "N 0 obj" up to the next object, as read.
    QByteArrayView object(int number) const;
    // Writes a whole object, "N 0 obj" to "endobj" and a line break; false
    // when it could not.
    using ObjectWriter = std::function<bool(QIODevice &out)>;
    void replace(int number, ObjectWriter writer);

    // False when `out` refused the bytes or a replacement could not be written.
    bool writeTo(QIODevice &out) const;

private:
    struct Object
    {
        int number;
        qsizetype start;
        qsizetype end;
        // Set once the object is replaced.
        ObjectWriter replacement;
    };

    QByteArray m_pdf;
    qsizetype m_headerEnd = 0;
    // Entries in number order, 0 first; an entry without an object keeps its line.
    QList<QByteArray> m_entries;
    QList<Object> m_objects;
    QByteArray m_trailer;
};
