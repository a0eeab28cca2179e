#pragma once

#include <QHash>
#include <QString>

#include <optional>

class StringTable;

// The scanner behind StringTable::fromText.
class StringTableParser
{
public:
    explicit StringTableParser(const QString &text);

    // Fills `table` entry by entry; false, with the reason in `error`, at the
    // first syntax error.
    bool parse(StringTable &table, QString *error);

private:
    bool skipSpaceAndComments();
    std::optional<QString> readString();
    std::optional<QString> readQuotedString();
    std::optional<QChar> readEscape();
    bool expect(QChar c);
    bool fail(const QString &message);
    bool atEnd() const;
    QChar peek(qsizetype ahead = 0) const;
    QChar take();

    const QString m_text;
    qsizetype m_position = 0;
    int m_line = 1;
    QString m_error;
};
