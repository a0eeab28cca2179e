#pragma once

#include <QObject>

#include <functional>

// A view's rows read again from the model once, with the bound views at the
// end of the turn, however many changes asked for it in the turn; a refresh
// run at once in the meantime drops the pending one.
class ViewRefresh
{
public:
    ViewRefresh(QObject &view, std::function<void()> refresh);

    void refreshSoon();
    void refreshNow();

private:
    QObject &m_view;
    std::function<void()> m_refresh;
    bool m_pending = false;
};
