#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The numbered objects of a PDF as Qt's PDF writer writes it: a header, the
// objects, one cross-reference table, a trailer. An object may be replaced
// by another of its number; written again, the file has a cross-reference
// table that finds every object where it now is, and the same trailer.
class PdfObjects
{
public:
    // Nothing when the file is not of that form.
    static std::optional<PdfObjects> read(QByteArray pdf);

    // The object numbers, in the file's order.
    QList<int> numbers() const;
    // From "N 0 obj" up to the next object, as it stands now.
    QByteArrayView object(int number) const;
    // `text` is the whole object, "N 0 obj" to "endobj" and a line break.
    void replace(int number, QByteArray text);

    QByteArray written() const;

private:
    struct Object
    {
        int number;
        qsizetype start;
        qsizetype end;
        // Set once the object is replaced.
        std::optional<QByteArray> replacement;
    };

    QByteArray m_pdf;
    qsizetype m_headerEnd = 0;
    // Entries in number order, 0 first; an entry without an object keeps its line.
    QList<QByteArray> m_entries;
    QList<Object> m_objects;
    QByteArray m_trailer;
};
