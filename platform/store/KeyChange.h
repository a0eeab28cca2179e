#pragma once

#include <QList>
#include <QString>

class ManagedObject;

enum class KeyChangeKind {
    Setting,
    Insertion,
    Removal,
};

// What an observer of a key is told, once before and once after the change.
// For to-many insertions and removals `objects` holds the objects concerned.
struct KeyChange
{
    ManagedObject *object = nullptr;
    QString key;
    KeyChangeKind kind = KeyChangeKind::Setting;
    QList<ManagedObject *> objects;
    bool prior = false;
};
