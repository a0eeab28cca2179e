/*
 * Turns a panel's state into the map kept in the settings and back, and its window's place into
 * text and back. Reading always yields a usable state, since bad input falls back to defaults. The
 * name comes from the caller, not from the map's own entry.
 */
#include "panels/PanelState.h"

#include "panels/PanelConstants.h"
#include "panels/PanelPanes.h"
#include "panels/PanelsLogging.h"

#include <QRegularExpression>

QString panelNameWithNumber(int number)
{
    return QStringLiteral("Inspector %1").arg(number);
}

PanelState PanelState::newDefault(const QString &name)
{
    PanelState state;
    state.name = name;
    state.editedGridElement = DefaultEditedGridElement;
    return state;
}

PanelState PanelState::fromValue(const QVariant &value, const QString &name)
{
    // Without this check a stored number would turn into an empty map and read as grid part 0,
    // whereas newDefault() gives 2.
    if (value.typeId() != QMetaType::QVariantMap) {
        qCWarning(panelsLog, "PanelState::fromValue: the saved state of \"%s\" is no dictionary; defaults are used",
                  qPrintable(name));
        return newDefault(name);
    }
    const QVariantMap map = value.toMap();
    PanelState state;
    state.name = name;
    state.pane = map.value(PanelStatePaneKey).toInt();
    if (state.pane < 0 || state.pane >= PanelPaneCount) {
        qCWarning(panelsLog, "PanelState::fromValue: \"%s\" was saved on pane %d, which does not exist; pane 0 is used",
                  qPrintable(name), state.pane);
        state.pane = 0;
    }
    state.tab = map.value(PanelStateTabKey).toInt();
    state.editedGridElement = map.value(PanelStateEditedGridElementKey).toInt();
    // Only -1 is replaced, by 2; a missing number has already become 0 and stays 0.
    if (state.editedGridElement == -1)
        state.editedGridElement = DefaultEditedGridElement;
    // A missing place gives an empty text, which the pattern refuses, so the location stays unset
    // and toMap() leaves its key out.
    state.windowLocation = pointFromString(map.value(PanelStateWindowLocationKey).toString());
    return state;
}

QVariantMap PanelState::toMap() const
{
    QVariantMap map{
        {PanelStateNameKey, name},
        {PanelStatePaneKey, pane},
        {PanelStateTabKey, tab},
        {PanelStateEditedGridElementKey, editedGridElement},
    };
    if (windowLocation)
        map.insert(PanelStateWindowLocationKey, stringFromPoint(*windowLocation));
    return map;
}

QString stringFromPoint(const QPointF &point)
{
    return QStringLiteral("{%1, %2}").arg(point.x()).arg(point.y());
}

std::optional<QPointF> pointFromString(const QString &text)
{
    // Compiled once and anchored at both ends: "{120, 640.5}" gives 120 and 640.5, while "{120}"
    // or trailing text gives no point.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*\{\s*(-?[0-9]+(?:\.[0-9]*)?)\s*,\s*(-?[0-9]+(?:\.[0-9]*)?)\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
}
