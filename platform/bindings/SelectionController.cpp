/*
 * Holds a list of links and lets key paths be read and written over all of them at once. The work
 * on values is done by SelectionBinding: bindKeyPath() hands out lasting ones, and the calls that
 * take a key path make one for a single read or write. Bindings come back here for content() and
 * watchOf(), and a new content reaches them through the change of the "selectedObjects" key.
 */
#include "platform/bindings/SelectionController.h"

#include "platform/bindings/BindingConstants.h"
#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/ObjectsKeyWatch.h"
#include "platform/bindings/SelectionBinding.h"

#include <algorithm>

SelectionController::SelectionController(QString name)
    : m_name(std::move(name))
{
}

QList<KeyPathLink> SelectionController::content() const
{
    // Mostly every object is alive: the content itself is answered, shared
    // rather than copied for each binding that follows thousands of selected
    // events, and watchOf() then knows it at once.
    if (std::all_of(m_content.cbegin(), m_content.cend(), [](const KeyPathLink &object) { return object.isAlive(); }))
        return m_content;
    // Reached only when at least one link is dead. m_content itself keeps the dead links, so each
    // later call filters again.
    QList<KeyPathLink> alive;
    alive.reserve(m_content.size());
    for (const KeyPathLink &object : m_content) {
        if (object.isAlive())
            alive.append(object);
    }
    return alive;
}

void SelectionController::setContentLinks(const QList<KeyPathLink> &objects)
{
    // Setting an equal list again tells nobody and keeps the shared watch.
    if (objects == m_content)
        return;
    // The new content must be in place and the old watch dropped before observers are told,
    // because bindings call content() and watchOf() from within that notification. A binding that
    // still holds the old watch keeps it alive until it follows again.
    m_content = objects;
    m_watch.reset();
    m_watched.clear();
    didChangeValueForKey(SelectedObjectsKey);
}

std::shared_ptr<ObjectsKeyWatch> SelectionController::watchOf(const QList<KeyPathLink> &objects) const
{
    // One watch is remembered, for the last list asked for. If A, B, C were watched and B has
    // died, a new binding asks with A, C and gets a new watch, while earlier bindings keep theirs.
    if (!m_watch || objects != m_watched) {
        m_watch = std::make_shared<ObjectsKeyWatch>(objects);
        m_watched = objects;
    }
    return m_watch;
}

void SelectionController::setContent(const QList<ManagedObject *> &objects)
{
    QList<KeyPathLink> links;
    links.reserve(objects.size());
    for (ManagedObject *object : objects)
        links.append(KeyPathLink(object));
    setContentLinks(links);
}

QVariant SelectionController::valueForKeyPath(const QString &keyPath, const BindingOptions &options) const
{
    // A temporary binding does the read, so a single read follows the same rules as a lasting one.
    // Its observations end with the statement, but a watch it caused to be made stays in m_watch
    // for the next binding.
    return SelectionBinding(*this, keyPath, SelectionBinding::CommonValue, options).value();
}

QVariantList SelectionController::valuesForKeyPath(const QString &keyPath, const BindingOptions &options) const
{
    return SelectionBinding(*this, keyPath, SelectionBinding::EveryValue, options).value().toList();
}

void SelectionController::setValueForKeyPath(const QVariant &value, const QString &keyPath, const BindingOptions &options)
{
    SelectionBinding(*this, keyPath, SelectionBinding::CommonValue, options).setValue(value);
}

bool SelectionController::hasKey(const QString &key) const
{
    return key == SelectionKey || key == SelectedObjectsKey;
}

QVariant SelectionController::valueForKey(const QString &key) const
{
    if (key == SelectedObjectsKey) {
        QVariantList objects;
        for (const KeyPathLink &object : content())
            objects.append(object.toValue());
        return objects;
    }
    // The key alone is read as an empty path over the objects.
    return key == SelectionKey ? valueForKeyPath(QString()) : QVariant();
}

std::unique_ptr<BoundValue> SelectionController::bindKeyPath(const QStringList &path, const BindingOptions &options) const
{
    // The first key picks the kind of answer and the rest is read on each object: "selection",
    // "frame", "width" leaves "frame.width", and "selection" alone leaves an empty path. The path
    // must hold at least one key, as first() needs one.
    const QString rest = path.mid(1).join(QLatin1Char('.'));
    if (path.first() == SelectionKey)
        return std::make_unique<SelectionBinding>(*this, rest, SelectionBinding::CommonValue, options);
    // The key without a further path gets null here, so it is read through valueForKey(), which
    // lists the objects themselves.
    if (path.first() == SelectedObjectsKey && path.size() > 1)
        return std::make_unique<SelectionBinding>(*this, rest, SelectionBinding::EveryValue, options);
    return nullptr;
}
