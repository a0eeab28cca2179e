#include "panels/preferences/PreferencesWindow.h"

#include "model/ModelConstants.h"
#include "panels/PanelState.h"
#include "panels/preferences/PreferencesElementPane.h"
#include "panels/preferences/PreferencesEventPane.h"
#include "panels/preferences/PreferencesGeneralPane.h"
#include "panels/preferences/PreferencesPanelsPane.h"
#include "panels/preferences/PreferencesNamesPane.h"
#include "panels/preferences/PreferencesUpdatePane.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/placement/WindowScreenPosition.h"
#include "widgets/toolbar/KWToolbar.h"
#include "widgets/toolbar/KWToolbarItem.h"
#include "widgets/toolbar/ToolbarDescription.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

namespace {

const QString PreferencesWindowLocation = QStringLiteral("Preferences Window Location");
const QString ChangePreferencesPaneAction = QStringLiteral("changePreferencesPane:");

struct PaneDescription
{
    QString identifier;
    const char *titleKey;
};

const std::vector<PaneDescription> &paneDescriptions()
{
    static const std::vector<PaneDescription> panes{
        {QStringLiteral("GeneralPrefs"), "PrefsGeneralPane"},   {QStringLiteral("IntervalNamesPrefs"), "PrefsIntervalNamesPane"},
        {QStringLiteral("UpdatePrefs"), "PrefsUpdatePane"},     {QStringLiteral("EventPrefs"), "PrefsEventPane"},
        {QStringLiteral("ElementPrefs"), "PrefsElementPane"},   {QStringLiteral("InspectorPrefs"), "PrefsInspectorPane"},
    };
    return panes;
}

QPropertyAnimation *opacityAnimation(QWidget *pane, qreal from, qreal to, QObject *parent)
{
    auto *effect = new QGraphicsOpacityEffect(pane);
    effect->setOpacity(from);
    pane->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", parent);
    animation->setDuration(PreferencesWindow::FadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

} // namespace

PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_toolbar(KWToolbar::initWithWithFile(ToolbarDescription::resourcePath(PreferencesToolbar, ToolbarDescriptionType)))
    , m_paneArea(new QWidget(this))
    , m_general(new PreferencesGeneralPane(m_paneArea))
    , m_names(new PreferencesNamesPane(m_paneArea))
    , m_update(new PreferencesUpdatePane(m_paneArea))
    , m_event(new PreferencesEventPane(m_paneArea))
{
    setObjectName(QStringLiteral("Preferences"));
    m_panes = {m_general, m_names, m_update, m_event, new PreferencesElementPane(m_paneArea),
               new PreferencesPanelsPane(m_paneArea)};
    int width = 0;
    for (QWidget *pane : m_panes) {
        pane->hide();
        width = std::max(width, pane->sizeHint().width());
    }
    m_paneArea->setFixedWidth(std::max(width, 480));
    m_paneArea->installEventFilter(this);
    setCentralWidget(m_paneArea);
    if (m_toolbar) {
        m_toolbar->setToolbarDelegate(this);
        m_toolbar->setActionTarget(this);
        addToolBar(Qt::TopToolBarArea, m_toolbar.get());
        m_toolbar->toolbarDefaultItemIdentifiers();
        m_toolbar->items();
    }
    connect(m_update, &PreferencesUpdatePane::checkForUpdateNow, this, &PreferencesWindow::checkForUpdateNow);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PreferencesWindow::saveWindowLocation);
    goToPrefPane(UserSettings::standard().stringForKey(SelectedPreferencesPane));
    if (!m_showingAPane)
        goToPrefPane(GeneralPreferencesPaneIdentifier);
}

PreferencesWindow::~PreferencesWindow()
{
    finishFade();
    if (m_toolbar)
        m_toolbar->setToolbarDelegate(nullptr);
}

const QStringList &PreferencesWindow::paneIdentifiers()
{
    static const QStringList identifiers = [] {
        QStringList all;
        for (const PaneDescription &pane : paneDescriptions())
            all.append(pane.identifier);
        return all;
    }();
    return identifiers;
}

void PreferencesWindow::finishSettingUpToolbarItem(KWToolbarItem &item, KWToolbar &, ToolbarItemUse)
{
    item.setActionName(ChangePreferencesPaneAction);
    item.setTarget(this);
}

void PreferencesWindow::changePreferencesPane(QObject *sender)
{
    if (auto *item = qobject_cast<KWToolbarItem *>(sender))
        goToPrefPane(item->itemIdentifier());
}

int PreferencesWindow::indexOfPane(const QString &identifier) const
{
    return int(paneIdentifiers().indexOf(identifier));
}

QString PreferencesWindow::currentPaneIdentifier() const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i] == m_currentPane)
            return paneIdentifiers().at(qsizetype(i));
    return {};
}

QWidget *PreferencesWindow::paneView(const QString &identifier) const
{
    const int index = indexOfPane(identifier);
    return index < 0 ? nullptr : m_panes.at(size_t(index));
}

void PreferencesWindow::goToPrefPane(const QString &identifier)
{
    UserSettings &settings = UserSettings::standard();
    const int index = indexOfPane(identifier);
    if (index < 0 || (m_showingAPane && identifier == currentPaneIdentifier()))
        return;
    setWindowTitle(ovString(QLatin1String(paneDescriptions().at(size_t(index)).titleKey)));
    if (index == 0)
        m_general->buildStartMonthPopUp();
    settings.setObject(identifier, SelectedPreferencesPane);
    m_showingAPane = true;
    if (m_toolbar)
        m_toolbar->setSelectedItemIdentifier(identifier);

    QWidget *pane = m_panes.at(size_t(index));
    QWidget *old = m_currentPane;
    fitToPane(*pane);

    finishFade();
    if (isVisible() && old) {
        fadeBetween(old, pane);
    } else {
        for (QWidget *each : m_panes)
            each->setVisible(each == pane);
    }
    m_currentPane = pane;
    // The keyboard starts at the pane's first control.
    for (QWidget *control : pane->findChildren<QWidget *>())
        if (control->focusPolicy() & Qt::TabFocus) {
            control->setFocus(Qt::OtherFocusReason);
            break;
        }
}

// The window takes the pane's height at once, its top edge where it was, and
// ends on the screen: a pane taller than that gets what there is, where its
// lists scroll.
void PreferencesWindow::fitToPane(QWidget &pane)
{
    const int toolbar = m_toolbar ? m_toolbar->sizeHint().height() : 0;
    const int room = contentHeightRoomOnScreen(*this) - toolbar;
    const int height = std::max(std::min(pane.sizeHint().height(), room), pane.minimumSizeHint().height());
    m_paneArea->setFixedHeight(height);
    for (QWidget *each : m_panes)
        each->setGeometry(0, 0, m_paneArea->width(), height);
    const QPoint topLeft = pos();
    setFixedSize(m_paneArea->width(), toolbar + height);
    move(topLeft);
}

bool PreferencesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A pane's own layout took a new size: rows came or went.
    if (watched == m_paneArea && event->type() == QEvent::LayoutRequest && m_currentPane)
        fitToPane(*m_currentPane);
    return QMainWindow::eventFilter(watched, event);
}

void PreferencesWindow::fadeBetween(QWidget *from, QWidget *to)
{
    to->show();
    to->raise();
    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(opacityAnimation(to, 0.0, 1.0, group));
    group->addAnimation(opacityAnimation(from, 1.0, 0.0, group));
    connect(group, &QAbstractAnimation::finished, this, &PreferencesWindow::finishFade);
    m_fade = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// A fade under way ends at once: the pane shown stays, every other hides.
void PreferencesWindow::finishFade()
{
    if (QAbstractAnimation *fade = m_fade) {
        m_fade = nullptr;
        fade->stop();
    }
    for (QWidget *pane : m_panes) {
        pane->setGraphicsEffect(nullptr);
        pane->setVisible(pane == m_currentPane);
    }
}

void PreferencesWindow::openPreferences()
{
    goToPrefPane(UserSettings::standard().stringForKey(SelectedPreferencesPane));
    if (!m_hasOpened) {
        const std::optional<QPointF> saved =
            pointFromString(UserSettings::standard().stringForKey(PreferencesWindowLocation));
        if (saved) {
            move(saved->toPoint());
        } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
    m_hasOpened = true;
}

void PreferencesWindow::saveWindowLocation()
{
    if (m_hasOpened)
        UserSettings::standard().setObject(stringFromPoint(QPointF(pos())), PreferencesWindowLocation);
}

void PreferencesWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Kept as it moves, so a run that ends without a clean quit keeps it too.
    if (isVisible())
        saveWindowLocation();
}
