#pragma once

#include "exchange/publish/PublishPanels.h"

// The publishing options sheet as a dialog modal to the document's window.
class QtPublishPanels : public PublishPanels
{
public:
    bool runOptionsSheet(PublishOptions &options, WebExportSettings &settings, const QStringList &pageNames,
                         const AccountCheck &checkAccount, const std::function<void()> &openAdvanced,
                         QWidget *window) override;
};
