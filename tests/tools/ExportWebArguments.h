#pragma once

#include "exchange/web/WebExportSettings.h"
#include "platform/values/CalendarDate.h"

#include <QString>
#include <QStringList>

#include <variant>

// What the web export tool is asked to do:
//   export_web (--document PACKAGE | --events FILE --from YYYY-MM --months N [--template FILE])
//              --out DIR/index.html [--range current|all|N-M]
//              [--render html|pictures|table] [--format png|gif|jpeg] [--optimize 0-3]
//              [--footer TEXT] [--link-title TEXT] [--link-url URL] [--link-type web|mail]
//              [--very-basic] [--no-fallback] [--no-redirect] [--no-shrink] [--force]
struct ExportWebArguments
{
    QString documentPackage;
    QString eventsFile;
    CalendarDate firstMonth;
    int months = 0;
    // A template file the new calendar's pages follow, in place of a month
    // grid filling each page.
    QString templateFile;
    QString outFile;
    // The settings the options name, over the defaults; the range's pages
    // counted from 1 as given, 0 when not given.
    int rangeStyle = WebExportSettings::CurrentPage;
    int rangeFirst = 0;
    int rangeLast = 0;
    int render = WebExportSettings::ElementsAsPictures;
    int format = WebExportSettings::Png;
    int optimize = 0;
    QString footer;
    QString linkTitle;
    QString linkUrl;
    int linkType = WebExportSettings::WebAddress;
    bool veryBasic = false;
    bool noFallback = false;
    bool noRedirect = false;
    bool noShrink = false;
    bool force = false;

    static std::variant<ExportWebArguments, QString> parse(const QStringList &arguments);
    static QString usage();
    // The settings for a layout of `pages`; a range beyond them is a fault.
    std::variant<WebExportSettings, QString> settings(const WebExportPages &pages) const;
};
