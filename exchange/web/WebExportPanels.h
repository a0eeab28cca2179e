#pragma once

#include <QStringList>

#include <functional>

class QWidget;
class WebExportSettings;

// The web export's own questions: the options sheet (range, rendering,
// redirect) and the advanced options window (footer, custom link, and the
// picture or HTML choices). Asked through this interface so that a test or a
// tool answers them instead of a window.
class WebExportPanels
{
public:
    enum class AdvancedPane {
        // Picture format and scaling.
        Graphics,
        // Very basic HTML and the picture fallback.
        Html,
    };

    virtual ~WebExportPanels() = default;
    // Edits `settings` in place; true for OK. `pageNames` name the pages of
    // the range pop-ups; `openAdvanced` opens the advanced options window
    // over the sheet.
    virtual bool runOptionsSheet(WebExportSettings &settings, const QStringList &pageNames,
                                 const std::function<void()> &openAdvanced, QWidget *window) = 0;
    // Edits `settings` in place; true for OK.
    virtual bool runAdvancedOptions(WebExportSettings &settings, AdvancedPane pane, QWidget *window) = 0;
};
