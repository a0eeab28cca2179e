#pragma once

#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/SelectedObjectValues.h"
#include "platform/store/KeyObservation.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

struct BindingOptions;
class ObjectsKeyWatch;

// One key read straight off each of many managed objects, as in
// "selection.title" over the selected events. It learns of the key's changes
// and of deletions through the objects' shared watch: following an import's
// thousands of selected events costs one observation of the watch, where a
// path observer for each event would make a dozen allocations apiece.
class KeyOfEachManagedObject : public SelectedObjectValues
{
public:
    // Whether `path` is one key and every object a managed object.
    static bool serves(const QList<KeyPathLink> &objects, const QString &path);

    // `watch` watches (at least) `objects`.
    KeyOfEachManagedObject(const QList<KeyPathLink> &objects, const QString &key, const BindingOptions &options,
                           std::shared_ptr<ObjectsKeyWatch> watch, std::function<void()> changed);
    ~KeyOfEachManagedObject() override;
    KeyOfEachManagedObject(const KeyOfEachManagedObject &) = delete;
    KeyOfEachManagedObject &operator=(const KeyOfEachManagedObject &) = delete;

    qsizetype count() const override { return m_objects.size(); }
    bool isAlive(qsizetype index) const override;
    bool lacksKey(qsizetype index) const override;
    bool anyAliveLacksKey() const override;
    QVariant value(qsizetype index) const override;
    void setValue(qsizetype index, const QVariant &value) override;

private:
    // Its key's change or its deletion (or the deletion's undo).
    void objectChanged(const KeyChange &change);
    // Reported whenever such an object is (again) in the graph, as a path observer would.
    void reportIfLacking(ManagedObject &object) const;

    QString m_key;
    bool m_reportsLackingKey;
    std::function<void()> m_changed;
    QList<KeyPathLink> m_objects;
    // Indexes of the objects whose kind lacks the key, in order; none in a
    // selection of one kind of object that has it.
    std::vector<qsizetype> m_lacking;
    std::shared_ptr<ObjectsKeyWatch> m_watch;
    KeyObservation m_observation;
};
