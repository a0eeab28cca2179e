#pragma once

#include <QList>
#include <QString>

#include <functional>

class ManagedObject;

struct SortKey
{
    QString key;
    bool ascending = true;
    // Strings compared without regard to case.
    bool caseInsensitive = false;
};

// Which objects of an entity (and, unless switched off, of its sub-entities) a
// fetch answers, in what order and how many.
struct FetchRequest
{
    QString entityName;
    std::function<bool(const ManagedObject &)> predicate;
    QList<SortKey> sortKeys;
    // 0 means no limit.
    int fetchLimit = 0;
    bool includesSubentities = true;
};
