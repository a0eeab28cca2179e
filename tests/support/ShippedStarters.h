#pragma once

#include "document/CalendarDocument.h"
#include "document/printing/StandardPaper.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateLibrary.h"
#include "support/CalendarDocumentFixture.h"

#include <QMap>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

// The templates the program ships, as the build made them, by title; those
// of `paper` first where one is given.
inline QMap<QString, QVariantMap> shippedTemplates(const QSize &paper = {})
{
    TemplateLibrary library({{QStringLiteral(ORVANE_STARTER_TEMPLATES), SystemCategory}});
    library.setPaperSize(paper);
    library.loadTemplatesAndCategories();
    QMap<QString, QVariantMap> shipped;
    for (const QVariantMap &entry : library.templates())
        if (!entry.contains(BlankTemplateKey))
            shipped.insert(entry.value(TemplateTitleKey).toString(), entry);
    return shipped;
}

// A document on the paper, as a new one of a locale that uses it starts.
inline std::unique_ptr<CalendarDocument> documentOnPaper(QPageSize::PageSizeId paper, int months = 1)
{
    std::unique_ptr<CalendarDocument> document = calendarDocument(months);
    document->setPrintInfo(StandardPaper::printInfo(paper));
    return document;
}
