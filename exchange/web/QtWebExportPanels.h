#pragma once

#include "exchange/web/WebExportPanels.h"

class QFormLayout;
class QObject;

// The web export's sheets as dialogs modal to the document's window.
class QtWebExportPanels : public WebExportPanels
{
public:
    bool runOptionsSheet(WebExportSettings &settings, const QStringList &pageNames,
                         const std::function<void()> &openAdvanced, QWidget *window) override;
    bool runAdvancedOptions(WebExportSettings &settings, AdvancedPane pane, QWidget *window) override;

    // The options sheet's rows (range, redirect, rendering and the advanced
    // options button) added to `form`, editing `settings` as they change; the
    // publishing sheet shows them beside its own. `owner` outlives the rows.
    static void addOptionRows(QFormLayout &form, QObject &owner, WebExportSettings &settings, const QStringList &pageNames,
                              const std::function<void()> &openAdvanced);
};
