#include "platform/strings/StringTable.h"

#include "platform/strings/StringTableParser.h"

#include <QStringDecoder>

StringTable StringTable::fromData(const QByteArray &data, QString *error)
{
    const auto encoding = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the text is not valid %1").arg(QString::fromLatin1(QStringConverter::nameForEncoding(encoding)));
        return {};
    }
    return fromText(text, error);
}

StringTable StringTable::fromText(const QString &text, QString *error)
{
    StringTable table;
    StringTableParser(text).parse(table, error);
    return table;
}

QString StringTable::value(const QString &key) const
{
    return m_entries.value(key, key);
}

bool StringTable::contains(const QString &key) const
{
    return m_entries.contains(key);
}

qsizetype StringTable::size() const
{
    return m_entries.size();
}
