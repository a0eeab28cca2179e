/*
 * Gathers old files in a list and copies their pictures in one go, with a greeting as a second
 * page of the same window. The model holds the paths and the list view shows and selects them;
 * signals from both lead to updateButtons, which keeps Remove and Copy in step. Files come in
 * through addFiles or a drop, leave through removeFiles or once save has copied them, and closing
 * the window drops the rest. The constructor must build both pages before it connects signals or
 * calls updateButtons, since these use pointers the pages set.
 */
#include "exchange/legacy/ImageMover.h"

#include "exchange/legacy/ImageMoverFileList.h"
#include "exchange/legacy/ImageMoverListView.h"
#include "exchange/legacy/LegacyConstants.h"
#include "exchange/legacy/LegacyPictureCopying.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &key, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(ovString(key), parent);
    button->setObjectName(name);
    return button;
}

// Word wrap gives the label a height that depends on its width, which showFirstRun relies on when
// it measures the page.
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ImageMover &ImageMover::sharedImageMover()
{
    // A guarded pointer goes back to null when the window is deleted, so the next call makes a new
    // one instead of returning a dead one.
    static QPointer<ImageMover> shared;
    if (!shared)
        shared = new ImageMover();
    return *shared;
}

ImageMover::ImageMover(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_files(new ImageMoverFileList(this))
    , m_tabs(new QStackedWidget(this))
{
    setWindowTitle(ovString(QStringLiteral("ImageMoverTitle")));
    m_tabs->addWidget(makeNormalPage());
    m_tabs->addWidget(makeFirstRunPage());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    connect(m_files, &QAbstractItemModel::rowsInserted, this, &ImageMover::updateButtons);
    connect(m_files, &QAbstractItemModel::rowsRemoved, this, &ImageMover::updateButtons);
    // clear() resets the model, and a selection model that is reset emits no selectionChanged, so
    // this connection is what turns both buttons off.
    connect(m_files, &QAbstractItemModel::modelReset, this, &ImageMover::updateButtons);
    // The view got this selection model with its model, in its own constructor. A later setModel
    // would bring a new one that this connection does not follow.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ImageMover::updateButtons);
    // Escape leaves the window, as its Cancel and Not Now buttons do.
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &ImageMover::close);
    updateButtons();
    resize(NormalSize);
}

ImageMover::~ImageMover() = default;

QWidget *ImageMover::makeNormalPage()
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(NormalTab);
    m_list = new ImageMoverListView(*m_files, page);
    m_list->setObjectName(QStringLiteral("list"));
    m_progressSpinner = new QProgressBar(page);
    m_progressSpinner->setObjectName(QStringLiteral("progressSpinner"));
    // A minimum and maximum of 0 make the bar a busy indicator, as save does not know how far a
    // file has got.
    m_progressSpinner->setRange(0, 0);
    m_progressSpinner->setTextVisible(false);
    m_progressSpinner->hide();

    auto *addButton = button(QStringLiteral("ImageMoverAddButton"), QStringLiteral("addButton"), page);
    m_removeButton = button(QStringLiteral("ImageMoverRemoveButton"), QStringLiteral("removeButton"), page);
    auto *cancelButton = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), page);
    m_copyButton = button(QStringLiteral("ImageMoverCopyButton"), QStringLiteral("copyButton"), page);
    m_copyButton->setDefault(true);
    connect(addButton, &QPushButton::clicked, this, &ImageMover::addFiles);
    connect(m_removeButton, &QPushButton::clicked, this, &ImageMover::removeFiles);
    connect(cancelButton, &QPushButton::clicked, this, &ImageMover::cancel);
    connect(m_copyButton, &QPushButton::clicked, this, &ImageMover::save);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch();
    listButtons->addWidget(m_progressSpinner);
    auto *windowButtons = new QHBoxLayout;
    windowButtons->addStretch();
    windowButtons->addWidget(cancelButton);
    windowButtons->addWidget(m_copyButton);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(ovString(QStringLiteral("ImageMoverExplanation")), page));
    layout->addWidget(m_list, 1);
    layout->addLayout(listButtons);
    layout->addLayout(windowButtons);
    return page;
}

QWidget *ImageMover::makeFirstRunPage()
{
    auto *page = new QWidget(m_tabs);
    page->setObjectName(FirstRunTab);
    auto *title = new QLabel(ovString(QStringLiteral("ImageMoverFirstRunTitle")), page);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    // A new user mostly has nothing to copy: the window closes at once, as
    // it does with Escape.
    auto *notNowButton = button(QStringLiteral("ImageMoverNotNowButton"), QStringLiteral("notNowButton"), page);
    connect(notNowButton, &QPushButton::clicked, this, &ImageMover::close);
    // Return goes on to the list of files.
    m_continueButton = button(QStringLiteral("ImageMoverContinueButton"), QStringLiteral("continueButton"), page);
    m_continueButton->setDefault(true);
    connect(m_continueButton, &QPushButton::clicked, this, &ImageMover::continueFirstRun);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(notNowButton);
    buttons->addWidget(m_continueButton);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(wrappedLabel(ovString(QStringLiteral("ImageMoverFirstRunMsg")), page));
    layout->addLayout(buttons);
    return page;
}

void ImageMover::selectTab(const QString &identifier)
{
    // Pages are matched by the object names their makers give them, among the direct children of
    // the stack, so a widget inside a page is not taken for one. An unknown identifier leaves the
    // page as it is.
    if (QWidget *page = m_tabs->findChild<QWidget *>(identifier, Qt::FindDirectChildrenOnly))
        m_tabs->setCurrentWidget(page);
}

QString ImageMover::currentTab() const
{
    return m_tabs->currentWidget()->objectName();
}

void ImageMover::show()
{
    // This method hides QWidget's show, which is not virtual: a call through a QWidget pointer
    // would show the window on whichever page was chosen last.
    selectTab(NormalTab);
    QWidget::show();
    raise();
    activateWindow();
}

void ImageMover::showFirstRun()
{
    selectTab(FirstRunTab);
    // As tall as its text and button: the list page's height would leave an
    // empty band under them.
    const QMargins margins = layout()->contentsMargins();
    // The page, which must be the current one by now, is measured at the width inside the margins:
    // at 420 wide with 11 on each side, that is 398. The top and bottom margins are then added to
    // its height.
    const int pageWidth = width() - margins.left() - margins.right();
    resize(width(), m_tabs->currentWidget()->heightForWidth(pageWidth) + margins.top() + margins.bottom());
    centerOnScreen(*this, QGuiApplication::primaryScreen(), ScreenPlace::NearTop);
    m_continueButton->setFocus(Qt::OtherFocusReason);
    QWidget::show();
    // The default button has the keyboard, and shows it from the start as
    // it would once reached with Tab (showing the window forgets that): a
    // greeting is answered with a key.
    setAttribute(Qt::WA_KeyboardFocusChange);
    raise();
    activateWindow();
}

void ImageMover::continueFirstRun()
{
    selectTab(NormalTab);
    // The greeting had cut the height down to its text. The width stays as it is and the height
    // goes back to 320.
    resize(width(), NormalSize.height());
}

void ImageMover::addFiles()
{
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("ImageMoverAddFilesTitle"));
    request.window = this;
    request.showsFile = [this](const QString &path) { return !isExistingFile(path); };
    const std::optional<QStringList> paths = Prompter::current().runOpenPanelForFiles(request);
    if (!paths)
        return;
    for (const QString &path : *paths)
        addFilePath(path);
}

bool ImageMover::addFilePath(const QString &path)
{
    return m_files->addFilePath(path);
}

void ImageMover::removeFiles()
{
    // Paths are gathered first because the indexes do not survive removals: with rows 1 and 2
    // chosen, taking out row 1 moves the other file up to row 1.
    QStringList selected;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        selected.append(index.data(ImageMoverFileList::PathRole).toString());
    for (const QString &path : selected)
        m_files->removeFilePath(path);
}

bool ImageMover::isExistingFile(const QString &path) const
{
    return m_files->isExistingFile(path);
}

QStringList ImageMover::filePaths() const
{
    return m_files->paths();
}

void ImageMover::cancel()
{
    // closeEvent empties the list, so Cancel, Escape, Not Now and the window's own close button
    // all end alike.
    close();
}

void ImageMover::save()
{
    m_progressSpinner->show();
    bool failed = false;
    // paths() hands out a list of its own, so files can leave the model while the loop runs. A
    // failed file stays listed and the loop goes on: of three files where the second fails, that
    // one remains and the alert is a warning.
    for (const QString &path : m_files->paths()) {
        // User input is held back while events are handled below, so a click on Copy or Remove
        // cannot run in the middle of this loop.
        if (LegacyPictureCopying::copyImagesFromOV4FileOrClassicResourceFile(path)) {
            m_files->removeFilePath(path);
            // The list shrinks in sight as the copying goes on.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            failed = true;
        }
    }
    m_progressSpinner->hide();

    AlertRequest alert;
    alert.window = this;
    alert.style = failed ? AlertStyle::Warning : AlertStyle::Informational;
    alert.messageText =
        ovString(failed ? QStringLiteral("CopiedImagesFailedTitle") : QStringLiteral("CopiedImagesIsDoneTitle"));
    if (failed)
        alert.informativeText = ovString(QStringLiteral("CopiedImagesFailedMsg"));
    alert.buttons = {ovString(QStringLiteral("OK"))};
    Prompter::current().runAlert(alert);
    // Sent whether or not a file failed, since others in the list may have been copied.
    NotificationCenter::defaultCenter().post(ReloadMediaBrowserNotification);
}

void ImageMover::closeEvent(QCloseEvent *event)
{
    // The shared window can be shown again after closing; without this it would still list the old
    // files.
    m_files->clear();
    QWidget::closeEvent(event);
}

void ImageMover::updateButtons()
{
    m_removeButton->setEnabled(m_list->selectionModel()->hasSelection());
    m_copyButton->setEnabled(m_files->rowCount() > 0);
}
