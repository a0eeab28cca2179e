#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class Calendar;

// The pictures that travel with page elements copied from one document and
// pasted into another. A copy gathers a description of every picture the
// copied elements show, by picture name; a picture of another document
// travels with its data, its own file's bytes where it has one, so that it
// is stored in the other document in its own format (ImagePasteboard). A paste adds the pictures of another document and
// records the name each got, so that the pasted elements can be pointed at
// them. Each table lasts from its prepare call to its completed call.
class CalendarImageTransfer
{
public:
    explicit CalendarImageTransfer(Calendar &calendar);
    CalendarImageTransfer(const CalendarImageTransfer &) = delete;
    CalendarImageTransfer &operator=(const CalendarImageTransfer &) = delete;

    void prepareForCopies();
    // The first picture of a name counts; a null picture is left out.
    void addForCopy(const QString &name, const QImage &image);
    QHash<QString, QVariantMap> copied() const;
    void completedCopies();

    void prepareForPaste();
    // A picture of this document keeps its name; one of another document is
    // added under a name of its own. Outside a paste nothing happens.
    void paste(const QList<QVariantMap> &descriptions);
    // Null for a picture the paste did not bring, and outside a paste.
    QString nameAfterPaste(const QString &oldName) const;
    void completedPaste();

private:
    QString documentGuid() const;

    Calendar &m_calendar;
    std::optional<QHash<QString, QVariantMap>> m_copyTable;
    std::optional<QHash<QString, QString>> m_pasteTable;
};
