/*
 * Reads and writes the panels' saved states, the list of open panels and the last panel's name
 * straight through the settings. No copy is kept, so each call works on what is stored at that
 * moment. Panel names tie the data together: a key in the states dictionary is compared with the
 * names in the open list.
 */
#include "panels/PanelStates.h"

#include "model/ModelConstants.h"
#include "panels/PanelConstants.h"
#include "panels/PanelsLogging.h"
#include "platform/settings/UserSettings.h"

PanelStates::PanelStates(UserSettings &settings)
    : m_settings(settings)
{
}

QVariantMap PanelStates::states() const
{
    const QVariant value = m_settings.objectForKey(InspectorStatesKey);
    // A missing value is normal before anything is saved and passes silently; only a value of the
    // wrong type is logged.
    if (value.isValid() && value.typeId() != QMetaType::QVariantMap)
        qCWarning(panelsLog, "PanelStates::states: \"%s\" is no dictionary; it reads as empty",
                  qPrintable(InspectorStatesKey));
    return value.toMap();
}

std::optional<PanelState> PanelStates::stateForName(const QString &name) const
{
    const QVariantMap all = states();
    const auto found = all.constFind(name);
    if (found == all.constEnd())
        return std::nullopt;
    return PanelState::fromValue(found.value(), name);
}

void PanelStates::setState(const PanelState &state)
{
    // The whole dictionary is read, changed and written back, so the other panels' states survive
    // and an entry of the same name is replaced.
    QVariantMap all = states();
    all.insert(state.name, state.toMap());
    m_settings.setObject(all, InspectorStatesKey);
}

std::optional<PanelState> PanelStates::stateWithPaneAndTab(int pane, int tab) const
{
    // Holds the latest match on the pane alone. With "Inspector 1" on pane 2, tab 0 and "Inspector
    // 2" on pane 2, tab 1, asking for tab 1 or for tab 3 both answer "Inspector 2", the second
    // time through this fallback.
    std::optional<PanelState> onPane;
    const QVariantMap all = states();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const PanelState state = PanelState::fromValue(it.value(), it.key());
        if (state.pane != pane)
            continue;
        if (state.tab == tab)
            return state;
        onPane = state;
    }
    return onPane;
}

std::optional<PanelState> PanelStates::firstStateForNotVisiblePanel() const
{
    const QStringList visible = visiblePanelNames();
    const QVariantMap all = states();
    // The map is sorted by name as text, so "Inspector 10" is met before "Inspector 2".
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (!visible.contains(it.key()))
            return PanelState::fromValue(it.value(), it.key());
    }
    return std::nullopt;
}

QStringList PanelStates::visiblePanelNames() const
{
    QStringList names;
    for (const QVariant &name : m_settings.arrayForKey(OVVisibleInspectors)) {
        // Entries that are not strings are skipped, and a repeated name keeps its first position.
        if (name.typeId() == QMetaType::QString && !names.contains(name.toString()))
            names.append(name.toString());
    }
    return names;
}

void PanelStates::setVisiblePanelNames(const QStringList &names)
{
    m_settings.setObject(QVariant(names).toList(), OVVisibleInspectors);
}

QString PanelStates::lastPanelName() const
{
    return m_settings.stringForKey(LastInspectorKey);
}

void PanelStates::setLastPanelName(const QString &name)
{
    m_settings.setObject(name, LastInspectorKey);
}
