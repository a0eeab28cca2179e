#include "platform/bindings/KeyPathObserver.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"

#include <algorithm>

KeyPathObserver::KeyPathObserver(KeyPathLink root, const QString &keyPath, BindingOptions options)
    : m_root(std::move(root))
    , m_keys(keyPath.isEmpty() ? QStringList() : keyPath.split(QLatin1Char('.')))
    , m_options(std::move(options))
{
    attach();
}

KeyPathObserver::~KeyPathObserver() = default;

void KeyPathObserver::attach()
{
    m_links.clear();
    m_observations.clear();
    m_tailObservation.reset();
    m_tail.reset();
    m_lacksKey = false;
    KeyPathLink link = m_root;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        m_observations.push_back(link.observeDeletion([this] { linkChanged(); }));
        if (!link.isAlive())
            return;
        m_links.push_back(link);
        if ((m_tail = link.bindKeyPath(m_keys.mid(i), m_options))) {
            m_tailObservation = m_tail->observe([this] { m_observers.changed(); });
            return;
        }
        const QString &key = m_keys[i];
        if (!link.hasKey(key)) {
            m_lacksKey = true;
            if (m_options.raisesForNotApplicableKeys)
                BindingFaults::reportMissingKey(key, link.name(), m_keys.join(QLatin1Char('.')));
            return;
        }
        const bool last = i == m_keys.size() - 1;
        m_observations.push_back(link.observeKey(key, [this, last] {
            if (last)
                m_observers.changed();
            else
                linkChanged();
        }));
        if (!last)
            link = KeyPathLink::fromValue(link.valueForKey(key));
    }
}

void KeyPathObserver::linkChanged()
{
    attach();
    m_observers.changed();
}

bool KeyPathObserver::reachesLastKey() const
{
    return !m_lacksKey && qsizetype(m_links.size()) == m_keys.size()
        && std::all_of(m_links.begin(), m_links.end(), [](const KeyPathLink &link) { return link.isAlive(); });
}

QVariant KeyPathObserver::value() const
{
    if (m_lacksKey)
        return QVariant::fromValue(BindingMarker::NotApplicable);
    if (m_keys.isEmpty())
        return m_root.toValue();
    if (m_tail) {
        const bool linksAlive =
            std::all_of(m_links.begin(), m_links.end(), [](const KeyPathLink &link) { return link.isAlive(); });
        return linksAlive ? m_tail->value() : QVariant();
    }
    return reachesLastKey() ? m_links.back().valueForKey(m_keys.back()) : QVariant();
}

void KeyPathObserver::setValue(const QVariant &value)
{
    if (m_tail) {
        m_tail->setValue(value);
        return;
    }
    if (m_keys.isEmpty() || !reachesLastKey()) {
        qCWarning(platformLog, "KeyPathObserver::setValue: \"%s\" does not reach an object to set",
                  qPrintable(m_keys.join(QLatin1Char('.'))));
        return;
    }
    m_links.back().setValueForKey(value, m_keys.back());
}

BindingObservation KeyPathObserver::observe(std::function<void()> changed)
{
    return m_observers.add(std::move(changed));
}
