#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The pieces the texts an import tells are made of: numbers as the user
// writes them, lists that name their first items and count the rest, and
// the wording for one thing or for several. The string table gives the
// texts for one thing under keys of their own, beside those for several, as
// its other counted texts are given ("DeleteRecurringEventWarningTitle",
// "DeleteRecurringEventsWarningTitle").
namespace ImportTexts {

// How many items a list names before it counts the rest ("and 3 more").
inline constexpr int NamedItems = 20;

QString number(qint64 value);
// The names of a list's first items (at most NamedItems), then how many
// more the list of `total` holds.
QString namedList(const QStringList &first, qsizetype total);
template<typename Item, typename Naming>
QString namedList(const QList<Item> &items, Naming name)
{
    QStringList first;
    for (const Item &item : items.mid(0, NamedItems))
        first.append(name(item));
    return namedList(first, items.size());
}
QString namedNumbers(const QList<int> &numbers);
// The text of `oneKey` when `count` is 1, of `manyKey` otherwise, filled
// with `arguments` (positional placeholders let the text for one leave the
// count out).
QString counted(const QString &oneKey, const QString &manyKey, qint64 count, const QVariantList &arguments);
// That the collections named, of a server account, were left out for
// another server keeping them; empty for none.
QString collectionsElsewhere(const QStringList &names);

} // namespace ImportTexts
