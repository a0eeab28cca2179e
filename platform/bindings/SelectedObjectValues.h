#pragma once

#include <QVariant>

#include <QtGlobal>

// The rest of a selection binding's key path read on each of its objects,
// in the selection's order, and watched for changes.
class SelectedObjectValues
{
public:
    virtual ~SelectedObjectValues() = default;

    virtual qsizetype count() const = 0;
    // The object is still there (neither gone nor deleted).
    virtual bool isAlive(qsizetype index) const = 0;
    virtual bool lacksKey(qsizetype index) const = 0;
    // Whether some object still there lacks the key: a selection of thousands
    // answers this without reading each object's value.
    virtual bool anyAliveLacksKey() const = 0;
    // NotApplicable where the object lacks the key.
    virtual QVariant value(qsizetype index) const = 0;
    virtual void setValue(qsizetype index, const QVariant &value) = 0;
};
