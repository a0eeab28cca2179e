#pragma once

#include "exchange/ExchangeSequence.h"

#include <QStringList>

class QWidget;
class WebExportSettings;

// Where an export for publishing goes on: the publishing options, then the
// upload of the written files. Filled by the publishing controller.
class WebPublisher : public ExportSequence
{
public:
    // The publishing options with the export's own beside them; edits
    // `settings` in place and answers true for OK.
    virtual bool runPublishOptions(WebExportSettings &settings, const QStringList &pageNames, QWidget *window) = 0;
    // Uploads `files` (relative to the folder that holds `indexPath`).
    virtual void startUpload(const QString &indexPath, const QStringList &files) = 0;
};
