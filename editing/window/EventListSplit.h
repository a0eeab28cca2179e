#pragma once

#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class DocumentSettings;
class OVSplitView;
class YMSplitSubview;
class QWidget;

// The document window's split between the page and the event list beside
// it. The list's pane collapses and opens with an animation (its width over
// 1200 points a second), and the document's settings record whether it
// shows and how wide it is, except while the window is being set up. A
// window resize goes to the page: the list keeps its width.
class EventListSplit : public QObject, public YMSplitViewDelegate
{
    Q_OBJECT
public:
    static constexpr double DividerThickness = 8.0;
    static constexpr double PointsPerSecond = 1200.0;
    static constexpr double MinimumListWidth = 120.0;
    // Beside the list while the split is set up.
    static constexpr int PageRoom = 600;

    // The split, a child of `parent`, takes both widgets; `settings` says how
    // the list starts.
    EventListSplit(DocumentSettings &settings, QWidget *page, QWidget *list, QWidget *parent);
    ~EventListSplit() override;

    OVSplitView *view() const;
    YMSplitSubview *listPane() const { return m_listPane; }
    bool isListShowing() const;

    void showEventsList();
    void hideEventsList();
    void toggleEventsList();
    // Until called, nothing is recorded in the settings; the window calls it
    // once its first layout is done.
    void finishSetUp();

    // The divider's grip, drawn by our code.
    static QImage vertDimple();

    // YMSplitViewDelegate
    std::optional<double> splitViewWillAnimateSubview(YMSplitView *view, YMSplitSubview *pane,
                                                      double dimension) override;
    void splitViewDidCollapse(YMSplitView *view, YMSplitSubview *pane) override;
    void splitViewDidExpand(YMSplitView *view, YMSplitSubview *pane) override;
    void splitViewWasResized(YMSplitView *view, double oldDimension, double newDimension) override;
    void splitViewDidAdjustSubviews(YMSplitView *view) override;

Q_SIGNALS:
    // The list was shown or hidden (the bottom bar's button and the menu follow).
    void listShowingChanged(bool showing);

private:
    void showDivider(bool shown);
    double recordedWidth() const;

    DocumentSettings &m_settings;
    // The window's widgets go before this.
    QPointer<OVSplitView> m_view;
    YMSplitSubview *m_listPane = nullptr;
    bool m_settingUp = true;
    // The list's limits while a window resize is laid out.
    bool m_resizing = false;
    double m_normalMin = 0;
    double m_normalMax = 0;
    double m_normalDimension = 0;
};
