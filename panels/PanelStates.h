#pragma once

#include "panels/PanelState.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>

class UserSettings;

// The saved states of all panels ever opened, and which are open, in the
// user settings. Walks over the states meet them in the dictionary's order.
class PanelStates
{
public:
    explicit PanelStates(UserSettings &settings);

    // "inspectorStates"; empty while it is missing or no dictionary.
    QVariantMap states() const;
    int count() const { return int(states().size()); }
    std::optional<PanelState> stateForName(const QString &name) const;
    void setState(const PanelState &state);

    // The first state on the pane and tab; else the last one on the pane.
    std::optional<PanelState> stateWithPaneAndTab(int pane, int tab) const;
    // The first state of a panel that is not open.
    std::optional<PanelState> firstStateForNotVisiblePanel() const;

    QStringList visiblePanelNames() const;
    void setVisiblePanelNames(const QStringList &names);
    QString lastPanelName() const;
    void setLastPanelName(const QString &name);

private:
    UserSettings &m_settings;
};
