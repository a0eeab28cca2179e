/*
 * Builds the fragments that import messages are put together from, each list passing through
 * namedList() so that long ones end in a count.
 */
#include "exchange/import/ImportTexts.h"

#include "exchange/ExchangeConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QLocale>

namespace ImportTexts {

QString number(qint64 value)
{
    return QLocale().toString(value);
}

QString namedList(const QStringList &first, qsizetype total)
{
    const QString named = first.join(QStringLiteral(", "));
    // Nothing was left unnamed, so no count follows.
    if (total <= first.size())
        return named;
    // With 23 items, 20 are named and the text tells of 3 more.
    return stringWithFormat(ovString(QStringLiteral("ImportListAndMore")), {named, number(total - first.size())});
}

QString namedNumbers(const QList<int> &numbers)
{
    // Digits are not grouped as number() does: in a list joined by commas, 1,234 would read as two
    // numbers.
    return namedList(numbers, [](int value) { return QString::number(value); });
}

QString counted(const QString &oneKey, const QString &manyKey, qint64 count, const QVariantList &arguments)
{
    // Zero takes the wording for several.
    return stringWithFormat(ovString(count == 1 ? oneKey : manyKey), arguments);
}

QString collectionsElsewhere(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    // Quoted, so a name holding a comma still reads as one.
    const QString list = namedList(names, [](const QString &name) { return QStringLiteral("“%1”").arg(name); });
    return counted(ImportOneCollectionElsewhereMsg, ImportCollectionsElsewhereMsg, names.size(), {list});
}

} // namespace ImportTexts
