#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;
class UserSettings;

// The program's about window: its name and version with the build number,
// a link to the project's page (left out while "CompanyURL" is empty) and a
// sheet of credits whose web and mail links open in the browser (other
// links beep). There is one window; it reopens where the user left it.
// Escape and the Close key put it away, as they would a dialog.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    // The frame is kept under this settings key.
    static const QString FrameKey;

    // The shared window, made on first use.
    static AboutBox &aboutBox();

    // "5.0.4 (504)", or the version alone without a build number.
    static QString versionText(const QString &version, const QString &build);

    explicit AboutBox(UserSettings &settings, const QString &companyAddress);

    // Brings the window forward; centred on its screen the first time.
    void showAbout();
    void moreCredits();

    QString shownVersion() const;
    QPushButton *companyButton() const { return m_companyButton; }
    // The credits sheet while it is open.
    QWidget *creditsSheet() const { return m_credits; }
    // A click on a credits link: answers whether it opened.
    static bool openCreditsLink(const QUrl &url);

protected:
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void saveFrame();

    UserSettings &m_settings;
    QLabel *m_version;
    QPushButton *m_companyButton = nullptr;
    QPointer<QWidget> m_credits;
};
