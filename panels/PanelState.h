#pragma once

#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What a panel keeps between runs, under its name in "inspectorStates": its
// pane and tab, the grid part it edits and where its window stood (the top
// left corner of its frame, in screen coordinates).
struct PanelState
{
    // The part a state written as -1 stands for.
    static constexpr int DefaultEditedGridElement = 2;

    QString name;
    int pane = 0;
    int tab = 0;
    int editedGridElement = 0;
    std::optional<QPointF> windowLocation;

    // A new panel's state: pane 0, tab 0, the default grid part, no place.
    static PanelState newDefault(const QString &name);
    // A stored state read leniently: a value that is no dictionary, or a
    // pane out of range, reads as the default, logged; missing numbers
    // read as 0; a place that cannot be read is none.
    static PanelState fromValue(const QVariant &value, const QString &name);
    QVariantMap toMap() const;

    bool operator==(const PanelState &) const = default;
};

// Points as the settings have always written them: "{x, y}".
QString stringFromPoint(const QPointF &point);
std::optional<QPointF> pointFromString(const QString &text);
