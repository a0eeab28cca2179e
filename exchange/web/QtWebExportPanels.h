#pragma once

#include "exchange/web/WebExportPanels.h"

// The web export's sheets as dialogs modal to the document's window.
class QtWebExportPanels : public WebExportPanels
{
public:
    bool runOptionsSheet(WebExportSettings &settings, const QStringList &pageNames,
                         const std::function<void()> &openAdvanced, QWidget *window) override;
    bool runAdvancedOptions(WebExportSettings &settings, AdvancedPane pane, QWidget *window) override;
};
