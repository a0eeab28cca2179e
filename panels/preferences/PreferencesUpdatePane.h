#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The update preferences: whether and how often the program looks for a
// newer version, paid upgrades too, the outcome of the last check, and a
// button that checks now.
class PreferencesUpdatePane : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesUpdatePane(QWidget *parent = nullptr);
    ~PreferencesUpdatePane() override;

    QPushButton *checkNowButton() const { return m_checkNow; }
    QLabel *statusField() const { return m_status; }
    // Whether a check asked for now would start; the button is off while
    // it answers false, and asks again as the settings change. Without
    // one the button is always on.
    void setCanCheckNow(std::function<bool()> canCheckNow);

Q_SIGNALS:
    void checkForUpdateNow();

private:
    void showStatus();
    void enableCheckNow();

    QPushButton *m_checkNow;
    QLabel *m_status;
    std::function<bool()> m_canCheckNow;
};
