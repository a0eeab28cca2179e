#pragma once

#include <QWidget>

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

Q_SIGNALS:
    void checkForUpdateNow();

private:
    void showStatus();

    QPushButton *m_checkNow;
    QLabel *m_status;
};
