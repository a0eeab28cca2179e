#pragma once

#include <QCursor>
#include <QGuiApplication>

// While one lives, the program's windows show the busy pointer: the user
// waits on something the program started and has no window of its own yet.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
