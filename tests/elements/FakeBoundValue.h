#pragma once

#include "platform/bindings/BoundValue.h"

#include <QList>

#include <functional>
#include <map>

// A bound value kept in the test, recording what the view writes back.
class FakeBoundValue : public BoundValue
{
public:
    QVariant value() const override { return m_value; }
    void setValue(const QVariant &value) override
    {
        written.append(value);
        m_value = value;
    }
    BindingObservation observe(std::function<void()> changed) override
    {
        const int id = m_nextId++;
        m_observers[id] = std::move(changed);
        return BindingObservation([this, id] { m_observers.erase(id); });
    }

    // A change made elsewhere (another inspector, undo).
    void change(const QVariant &value)
    {
        m_value = value;
        for (const auto &[id, observer] : m_observers)
            observer();
    }

    int observerCount() const { return int(m_observers.size()); }

    QList<QVariant> written;

private:
    QVariant m_value;
    std::map<int, std::function<void()>> m_observers;
    int m_nextId = 1;
};
