#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One table of user-visible texts in the classic strings-file form:
//     /* comment */  // comment
//     "key" = "value";
//     "keyThatIsItsOwnValue";
// with the escapes \" \\ \n \t \r and \Uxxxx / \uxxxx (UTF-16 code units).
class StringTable
{
public:
    StringTable() = default;

    // Reads UTF-8, or UTF-16 when the data starts with its byte-order mark. A
    // syntax error stops reading; the entries before it are kept and `error`
    // tells the line and what was wrong.
    static StringTable fromData(const QByteArray &data, QString *error = nullptr);
    static StringTable fromText(const QString &text, QString *error = nullptr);

    // The key itself when the table has no entry for it, so a missing text
    // shows up as its key rather than as nothing.
    QString value(const QString &key) const;
    bool contains(const QString &key) const;
    qsizetype size() const;

private:
    friend class StringTableParser;
    QHash<QString, QString> m_entries;
};
