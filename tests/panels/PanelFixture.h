/*
 * Gives panel tests a PanelRegistry with the document already active, and keeps the user's panel
 * settings from leaking into a test or out of it.
 */
#pragma once

#include "document/LayoutFixture.h"
#include "elements/tokens/PanelServices.h"
#include "model/ModelConstants.h"
#include "panels/Panel.h"
#include "panels/PanelConstants.h"
#include "panels/PanelPanes.h"
#include "panels/PanelRegistry.h"
#include "panels/PanelWindow.h"
#include "support/ScopedUserSetting.h"

#include <array>
#include <memory>
#include <ostream>

// GoogleTest finds this by the argument's type and uses it in failure messages, for example "pane
// 2 tab 0".
inline void PrintTo(const PaneTab &shown, std::ostream *out)
{
    *out << "pane " << shown.pane << " tab " << shown.tab;
}

// A document beside a registry of panels, with every panel setting as the
// program registers it, put back after the test.
class PanelTest : public LayoutTest
{
protected:
    PanelTest()
    {
        // The members below have saved the user's values by now, as they are initialised before
        // this body runs. The keys are removed before the registry is built, so it starts without
        // stored values.
        for (const QString &key : keys)
            settings().removeObjectForKey(key);
        registry = std::make_unique<PanelRegistry>();
        registry->setActiveDocument(&document);
    }
    ~PanelTest() override
    {
        registry.reset();
        EventLoopTurn::finish();
    }

    static UserSettings &settings() { return UserSettings::standard(); }

    // The registry goes before the settings are put back: it stores states.
    const std::array<QString, 7> keys{InspectorStatesKey,  LastInspectorKey,     OVVisibleInspectors,
                                      OVShowInspector,     OVAutoSwitchInspector, OVShowInspectorHelp,
                                      OVShowInspectorTitles};
    // Each entry of `keys` needs a keeper here; a key removed without one would stay lost after
    // the test.
    const ScopedUserSetting keptStates{InspectorStatesKey};
    const ScopedUserSetting keptLast{LastInspectorKey};
    const ScopedUserSetting keptVisible{OVVisibleInspectors};
    const ScopedUserSetting keptShow{OVShowInspector};
    const ScopedUserSetting keptAutoSwitch{OVAutoSwitchInspector};
    const ScopedUserSetting keptHelp{OVShowInspectorHelp};
    const ScopedUserSetting keptTitles{OVShowInspectorTitles};
    std::unique_ptr<PanelRegistry> registry;
};
