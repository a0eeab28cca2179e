#pragma once

#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/BoundValueObservers.h"
#include "platform/bindings/KeyPathLink.h"

#include <QStringList>

#include <memory>
#include <vector>

// An object and a dotted key path ("calendar.currentLayout.backgroundImage"),
// followed link by link: each object on the way is observed for the key that
// leads on, the last one for the last key. A change of a link re-attaches the
// rest of the path to the new objects; observers are told, at once, after a
// change of any link or of the last key.
//
// Links are managed objects (their to-one relationships lead on), keyed
// controllers (the document, a selection controller, the user settings'
// "values") and nothing else. A dead link on the path (a deleted object, a
// relationship that is empty) makes the path answer nothing. A key an object
// lacks answers NotApplicable and, unless the options allow it, is reported
// as a fault (BindingFaults). A selection controller on the path answers the
// rest of the path over its objects, markers included.
//
// How a view binds: it does not make this observer itself but asks bindValue()
// (ViewBinding.h) for the bound value of an object and a path with its
// options; that adds the named converter and tells the view once per turn.
class KeyPathObserver : public BoundValue
{
public:
    KeyPathObserver(KeyPathLink root, const QString &keyPath, BindingOptions options = {});
    ~KeyPathObserver() override;

    QVariant value() const override;
    // Sets the last key of the last object; nothing while the path does not
    // reach it. A selection controller on the path writes to its objects.
    void setValue(const QVariant &value) override;
    [[nodiscard]] BindingObservation observe(std::function<void()> changed) override;

    // An object on the path lacks the key that should lead on or be read.
    bool lacksKey() const { return m_lacksKey; }
    // The object the path starts from is still there.
    bool rootIsAlive() const { return m_root.isAlive(); }

private:
    void attach();
    void linkChanged();
    bool reachesLastKey() const;

    KeyPathLink m_root;
    QStringList m_keys;
    BindingOptions m_options;
    // m_links[i] holds m_keys[i]; shorter than m_keys where the path stops.
    std::vector<KeyPathLink> m_links;
    std::vector<KeyObservation> m_observations;
    // The rest of the path as a controller on it answers it.
    std::unique_ptr<BoundValue> m_tail;
    BindingObservation m_tailObservation;
    bool m_lacksKey = false;
    BoundValueObservers m_observers{BoundValueObservers::AtOnce};
};
