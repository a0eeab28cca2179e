/*
 * Builds the about window and its credits sheet, and keeps the window's place in the settings.
 * showAbout() puts a hidden window at its saved place before showing it; moving or hiding the
 * window writes the place back through saveFrame(). The settings are held by reference and must
 * outlive the window.
 */
#include "app/services/AboutBox.h"

#include "platform/info/ApplicationInfo.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

const QString AboutBox::FrameKey = QStringLiteral("NSWindow Frame AboutWindow");

namespace {

// Narrower, the short name and version would float in a sliver of a window.
constexpr int MinimumContentWidth = 300;

} // namespace

AboutBox &AboutBox::aboutBox()
{
    // The pointer goes null if the window is deleted, so the next call makes a new one instead of
    // returning a dangling reference.
    static QPointer<AboutBox> shared;
    if (!shared)
        shared = new AboutBox(UserSettings::standard(), ovString(QStringLiteral("CompanyURL")));
    return *shared;
}

QString AboutBox::versionText(const QString &version, const QString &build)
{
    // Both values are filled in by a single arg() call, so a "%2" inside the version would stay as
    // it is.
    return build.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, build);
}

AboutBox::AboutBox(UserSettings &settings, const QString &companyAddress)
    : QWidget(nullptr, Qt::Dialog), m_settings(settings), m_version(new QLabel(this))
{
    setWindowTitle(ovString(QStringLiteral("AboutWindowTitle")));
    setAutoFillBackground(true);
    // Background and text colour are set together: with white alone, a dark desktop theme would
    // leave light text on it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/orvane.svg")).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Orvane"), this);
    QFont nameFont = name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    m_version->setText(versionText(ApplicationInfo::infoValue(OVVersionString), ApplicationInfo::infoValue(CFBundleVersion)));
    m_version->setAlignment(Qt::AlignCenter);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QHBoxLayout;
    // Without an address no button is made, and companyButton() stays null.
    if (!companyAddress.isEmpty()) {
        m_companyButton = new QPushButton(ovString(QStringLiteral("AboutCompanyButton")), this);
        // The address is captured by value, as the constructor's parameter may be gone by the time
        // of the click.
        connect(m_companyButton, &QPushButton::clicked, this,
                [companyAddress] { QDesktopServices::openUrl(QUrl(companyAddress)); });
        buttons->addWidget(m_companyButton);
    }
    auto *credits = new QPushButton(ovString(QStringLiteral("AboutCreditsButton")), this);
    connect(credits, &QPushButton::clicked, this, &AboutBox::moreCredits);
    buttons->addWidget(credits);

    auto *layout = new QVBoxLayout(this);
    // In a vertical layout a strut sets the least width.
    layout->addStrut(MinimumContentWidth);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(m_version);
    layout->addLayout(buttons);
    // Not resizable, yet as large as its texts ask for at the font of the
    // moment: the window lives for the whole run, the desktop's font may not.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutBox::shownVersion() const
{
    return m_version->text();
}

void AboutBox::showAbout()
{
    if (!isVisible()) {
        // The value "120 80 300 260" moves the window to 120, 80. Width and height are not
        // restored, since the layout fixes the size. A value without exactly four parts counts as
        // no saved place, and the window is centred on the primary screen. A window already
        // visible is not moved at all.
        const QStringList saved = m_settings.stringForKey(FrameKey).split(QLatin1Char(' '));
        if (saved.size() == 4) {
            move(saved[0].toInt(), saved[1].toInt());
        } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect centred = frameGeometry();
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
}

void AboutBox::moreCredits()
{
    // Closing the sheet deletes it, which sets m_credits to null; the next call then builds a new
    // one. A call while it is open only brings it forward.
    if (!m_credits) {
        auto *sheet = new QDialog(this);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto *text = new QTextBrowser(sheet);
        // Keeps the text browser from following links itself; clicks arrive through anchorClicked
        // instead.
        text->setOpenLinks(false);
        QFile credits(QStringLiteral(":/help/credits.html"));
        // If the resource cannot be opened, the sheet still appears, without text.
        if (credits.open(QIODevice::ReadOnly))
            text->setHtml(QString::fromUtf8(credits.readAll()));
        connect(text, &QTextBrowser::anchorClicked, sheet, [](const QUrl &url) {
            if (!openCreditsLink(url))
                QApplication::beep();
        });
        auto *close = new QPushButton(ovString(QStringLiteral("OK")), sheet);
        connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
        auto *layout = new QVBoxLayout(sheet);
        layout->addWidget(text);
        layout->addWidget(close, 0, Qt::AlignRight);
        sheet->resize(420, 360);
        m_credits = sheet;
    }
    m_credits->show();
    m_credits->raise();
}

bool AboutBox::openCreditsLink(const QUrl &url)
{
    // QUrl stores schemes in lower case, so the list needs no other spelling. A "file:" link or a
    // relative one, which has no scheme, answers false without reaching the desktop; a failed
    // openUrl() answers false as well.
    static const QStringList opened{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
    return opened.contains(url.scheme()) && QDesktopServices::openUrl(url);
}

void AboutBox::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Positions set while the window is hidden are not the user's moves and are not saved.
    if (isVisible())
        saveFrame();
}

void AboutBox::hideEvent(QHideEvent *event)
{
    // Covers a window that was shown and put away without being moved.
    saveFrame();
    QWidget::hideEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Escape as QDialog does. close() only hides this window, so
    // the shared instance lives on. Other keys go to the base class, which lets them pass to the
    // parent.
    if (event->matches(QKeySequence::Cancel) || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutBox::saveFrame()
{
    // Kept as a frame string, "x y width height".
    m_settings.setObject(QStringLiteral("%1 %2 %3 %4").arg(x()).arg(y()).arg(width()).arg(height()), FrameKey);
}
