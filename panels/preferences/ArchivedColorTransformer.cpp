/*
 * Converts between archived bytes in a setting and the QColor a control works with, using Archive
 * both ways.
 */
#include "panels/preferences/ArchivedColorTransformer.h"

#include "platform/archive/Archive.h"

#include <QColor>

const QString &ArchivedColorTransformer::name()
{
    static const QString name = QStringLiteral("ArchivedColorVT");
    return name;
}

void ArchivedColorTransformer::registerShared()
{
    sharedValueTransformer<ArchivedColorTransformer>(name());
}

QVariant ArchivedColorTransformer::transform(const QVariant &value) const
{
    const std::optional<QVariant> decoded = Archive::decode(value.toByteArray());
    // An archive can hold another type, so the type is checked too; an invalid QColor stands for
    // no colour.
    if (!decoded || decoded->typeId() != QMetaType::QColor)
        return QColor();
    return *decoded;
}

QVariant ArchivedColorTransformer::reverseTransform(const QVariant &value) const
{
    const std::optional<QByteArray> data = Archive::encode(value.value<QColor>());
    return data ? QVariant(*data) : QVariant();
}
