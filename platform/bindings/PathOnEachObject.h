/*
 * Declares the general way to read a selection's values, where each object gets a path observer of
 * its own. The set of objects is fixed at construction, so a changed selection needs a new
 * instance.
 */
#pragma once

#include "platform/bindings/BindingObservation.h"
#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/SelectedObjectValues.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class KeyPathLink;
class KeyPathObserver;

// Any key path on any links (managed objects, our controllers): a path
// observer for each object.
class PathOnEachObject : public SelectedObjectValues
{
public:
    PathOnEachObject(const QList<KeyPathLink> &objects, const QString &path, const BindingOptions &options,
                     const std::function<void()> &changed);
    // Defined in the .cpp, where KeyPathObserver is complete: the unique_ptrs can't delete a type
    // that is only declared.
    ~PathOnEachObject() override;

    qsizetype count() const override { return qsizetype(m_objects.size()); }
    bool isAlive(qsizetype index) const override;
    bool lacksKey(qsizetype index) const override;
    bool anyAliveLacksKey() const override;
    QVariant value(qsizetype index) const override;
    void setValue(qsizetype index, const QVariant &value) override;

private:
    std::vector<std::unique_ptr<KeyPathObserver>> m_objects;
    // Declared after m_objects and so destroyed before it: each observation ends while the
    // observer it was made on still exists.
    std::vector<BindingObservation> m_observations;
};
