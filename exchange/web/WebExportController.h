#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/web/PictureShrinker.h"
#include "exchange/web/WebExportSettings.h"

#include <QString>
#include <QStringList>

#include <memory>

class CalendarLayout;
class ExportControllers;
class UserSettings;
class WebExportPanels;
class WebPublisher;

// Turns the pages of the current layout into a folder of web pages: the
// options sheet, the save panel, the writing under the hub's status panel,
// and the finished sheet that opens the page or its folder; or, for
// publishing, the publisher's options and its upload of what was written.
class WebExportController : public ExportSequence
{
public:
    enum class Outcome {
        Finished,
        Cancelled,
        // Told to the user.
        Failed,
    };
    // What to do about files of an earlier export the new one would replace.
    enum class Replacing {
        Ask,
        Replace,
    };

    explicit WebExportController(ExportControllers &hub);
    ~WebExportController() override;

    bool isInExportingSequence() const override { return m_inExportingSequence; }
    // The status panel's button: a running export stops after the element
    // or day it is at; the panel goes.
    void exportOkCancel() override;

    // The panels ask through the window dialogs unless others are given
    // (not owned).
    void setPanels(WebExportPanels *panels) { m_panels = panels; }
    void setPublisher(WebPublisher *publisher) { m_publisher = publisher; }
    void setUserSettings(UserSettings *settings) { m_userSettings = settings; }
    void setShrinking(const PictureShrinker::Options &shrinking) { m_shrinking = shrinking; }

    // The hub's commands.
    void exportToWeb();
    void exportToWebAndPublish();
    // The advanced options window, over the options sheet; its choices are
    // kept only on OK.
    void openAdvancedOptions();

    WebExportSettings &settings() { return m_settings; }
    // The settings stored with the user, for the current layout's pages.
    void getSettingsFromUserDefaults();
    void saveSettingsToUserDefaults() const;

    // Writes the export with its index at `indexPath` (the name reduced to
    // one safe file name), with the settings as they are.
    Outcome createExportFilesWithIndex(const QString &indexPath, Replacing replacing);
    QString indexFilePath() const { return m_indexFilePath; }
    // Every file the last export wrote, relative to its folder.
    const QStringList &createdFilesArray() const { return m_createdFilesArray; }

private:
    CalendarLayout *currentLayout() const;
    WebExportPages layoutPages() const;
    QStringList rangeIntervalNames() const;
    WebExportPanels &panels();
    UserSettings &userSettings() const;
    void showFinishedSheet();
    void tellFailure(const QStringList &failures);

    ExportControllers &m_hub;
    WebExportPanels *m_panels = nullptr;
    std::unique_ptr<WebExportPanels> m_windowPanels;
    WebPublisher *m_publisher = nullptr;
    UserSettings *m_userSettings = nullptr;
    PictureShrinker::Options m_shrinking;
    WebExportSettings m_settings;
    QString m_indexFilePath;
    QStringList m_createdFilesArray;
    bool m_inExportingSequence = false;
    bool m_exporting = false;
    bool m_cancelExportToWeb = false;
};
