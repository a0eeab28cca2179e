#pragma once

#include "exchange/export/ExportViewServices.h"

class CalendarDocument;

// The page view an export starts from when there is no window: the
// document alone.
class ToolExportView : public ExportViewServices
{
public:
    explicit ToolExportView(CalendarDocument &document) : m_document(document) {}
    CalendarDocument *document() const override { return &m_document; }
    QWidget *window() const override { return nullptr; }

private:
    CalendarDocument &m_document;
};
