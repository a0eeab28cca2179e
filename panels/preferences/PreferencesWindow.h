#pragma once

#include "widgets/toolbar/KWToolbarDelegate.h"

#include <QAbstractAnimation>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class KWToolbar;
class PreferencesEventPane;
class PreferencesGeneralPane;
class PreferencesNamesPane;
class PreferencesUpdatePane;

// The window that edits the user settings: a toolbar of six panes (from the
// "PreferencesToolbar" description) over the pane shown. Choosing a pane
// cross-fades to it; the window takes the pane's height at once with its
// top edge kept (the fade is only how it looks), and again whenever the
// pane's needs change, within the screen. The pane shown and the
// window's place are kept in the user settings; the first opening without
// a saved place centres the window.
class PreferencesWindow : public QMainWindow, public KWToolbarDelegate
{
    Q_OBJECT
public:
    static constexpr int FadeMilliseconds = 250;

    explicit PreferencesWindow(QWidget *parent = nullptr);
    ~PreferencesWindow() override;

    // The six pane identifiers, in toolbar order.
    static const QStringList &paneIdentifiers();

    // Shows the pane last shown and brings the window front, placing it on
    // its first opening.
    void openPreferences();
    // Nothing for an unknown identifier or the pane already shown.
    void goToPrefPane(const QString &identifier);
    // "Preferences Window Location" becomes the window's top-left corner.
    void saveWindowLocation();

    QString currentPaneIdentifier() const;
    QWidget *paneView(const QString &identifier) const;
    KWToolbar *toolbar() const { return m_toolbar.get(); }
    bool isFading() const { return m_fade != nullptr; }
    PreferencesGeneralPane *generalPane() const { return m_general; }
    PreferencesNamesPane *namesPane() const { return m_names; }
    PreferencesUpdatePane *updatePane() const { return m_update; }
    PreferencesEventPane *eventPane() const { return m_event; }

    void finishSettingUpToolbarItem(KWToolbarItem &item, KWToolbar &toolbar, ToolbarItemUse use) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // The toolbar items' action.
    void changePreferencesPane(QObject *sender);

Q_SIGNALS:
    // The update pane's "check now".
    void checkForUpdateNow();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    int indexOfPane(const QString &identifier) const;
    void fitToPane(QWidget &pane);
    void fadeBetween(QWidget *from, QWidget *to);
    void finishFade();

    std::unique_ptr<KWToolbar> m_toolbar;
    QWidget *m_paneArea;
    std::vector<QWidget *> m_panes;
    PreferencesGeneralPane *m_general;
    PreferencesNamesPane *m_names;
    PreferencesUpdatePane *m_update;
    PreferencesEventPane *m_event;
    QWidget *m_currentPane = nullptr;
    QPointer<QAbstractAnimation> m_fade;
    bool m_showingAPane = false;
    bool m_hasOpened = false;
};
