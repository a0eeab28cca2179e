#pragma once

#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/KeyedController.h"

#include <QList>

#include <memory>

class ManagedObject;
class ObjectsKeyWatch;

// A list of objects (the document's selected elements or events, a set of
// display styles) bound as one. Through the key "selection" a key path is
// read over all of them: their common value, NoSelection when there are
// none, MultipleValues when they differ, NotApplicable when one lacks the
// key. Through "selectedObjects" it answers the list of their values. A write
// through "selection" sets every object that has the key, each through its
// entity's own setter, as one undo step named as that setter names it.
//
// How a view binds: the owner (the document, a panel) keeps the controller's
// content up to date with setContent(); a view asks bindValue() (ViewBinding.h)
// for the bound value of the controller and a path such as "selection.width",
// with its options (converter, editing MultipleValues, enabling), and shows
// what that answers, markers included:
//
//     m_width = bindValue(KeyPathLink(&document.displayItemArrayController()),
//                         QStringLiteral("selection.width"),
//                         {.valueTransformerName = QStringLiteral("UnitsVT")});
//     m_watch = m_width->observe([this] { showWidth(); });  // once per turn
//     ...
//     m_width->setValue(typed);  // every selected element, one undo step
//
// isEditable() says whether the field takes input (not with nothing
// selected, nor where the key does not apply).
//
// A path may also reach the controller from further away
// ("selection.displayItemArrayController.selection.width" from a controller
// whose content is the document): the rest of the path after the controller
// is then read over its objects the same way.
class SelectionController : public KeyedController
{
public:
    explicit SelectionController(QString name = QStringLiteral("SelectionController"));

    // The objects still alive, in order.
    QList<KeyPathLink> content() const;
    void setContent(const QList<ManagedObject *> &objects);
    // Any links, our controllers among them.
    void setContentLinks(const QList<KeyPathLink> &objects);
    // One watch of every key of `objects` (the content as content() gave
    // it), shared by the bindings that read keys straight off them.
    std::shared_ptr<ObjectsKeyWatch> watchOf(const QList<KeyPathLink> &objects) const;

    // The common value of a key path over the objects, or a marker; the list
    // of every object's value; a write to all of them, as described above.
    // Objects lacking a key are reported as the options say.
    QVariant valueForKeyPath(const QString &keyPath, const BindingOptions &options = {}) const;
    QVariantList valuesForKeyPath(const QString &keyPath, const BindingOptions &options = {}) const;
    void setValueForKeyPath(const QVariant &value, const QString &keyPath, const BindingOptions &options = {});

    bool hasKey(const QString &key) const override;
    // "selectedObjects": the objects as a list of links.
    QVariant valueForKey(const QString &key) const override;
    // "selection.<path>" and "selectedObjects.<path>".
    std::unique_ptr<BoundValue> bindKeyPath(const QStringList &path, const BindingOptions &options) const override;
    QString controllerName() const override { return m_name; }

private:
    QString m_name;
    QList<KeyPathLink> m_content;
    // The watch the bindings now share and the objects it watches; made
    // when the first of them follows the content.
    mutable std::shared_ptr<ObjectsKeyWatch> m_watch;
    mutable QList<KeyPathLink> m_watched;
};
