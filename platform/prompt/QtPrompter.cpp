#include "platform/prompt/QtPrompter.h"

#include "platform/prompt/FilePanelFolders.h"
#include "platform/prompt/QtProgressPanel.h"
#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <memory>

namespace {

QMessageBox::Icon iconForStyle(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        return QMessageBox::Information;
    case AlertStyle::Critical:
        return QMessageBox::Critical;
    case AlertStyle::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The file names a filter shows: those of the allowed types, or any.
QString namePatterns(const FilePanelRequest &request)
{
    QStringList patterns;
    for (const QString &type : request.allowedFileTypes)
        patterns.append(QStringLiteral("*.") + type);
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(u' ');
}

// A panel with formats shows one filter a format, so the filter chosen is the format.
QStringList nameFilters(const FilePanelRequest &request)
{
    QStringList filters;
    if (!request.formats.isEmpty()) {
        for (const QString &format : request.formats)
            filters.append(QStringLiteral("%1 (%2)").arg(format, namePatterns(request)));
        return filters;
    }
    if (!request.allowedFileTypes.isEmpty())
        filters.append(QStringLiteral("%1 (%2)").arg(request.allowedFileTypes.join(u", ").toUpper(), namePatterns(request)));
    if (request.allowedFileTypes.isEmpty() || request.allowsOtherFileTypes)
        filters.append(QStringLiteral("* (*)"));
    return filters;
}

// Hides the files the request does not show; folders stay, to browse.
class ShownFilesFilter : public QSortFilterProxyModel
{
public:
    ShownFilesFilter(std::function<bool(const QString &)> showsFile, QObject *parent)
        : QSortFilterProxyModel(parent), m_showsFile(std::move(showsFile))
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || m_showsFile(files->filePath(index));
    }

private:
    std::function<bool(const QString &)> m_showsFile;
};

void prepareOpenDialog(QFileDialog &dialog, const FilePanelRequest &request)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.showsFile) {
        // The platform's own dialogs take no filter model.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new ShownFilesFilter(request.showsFile, &dialog));
    }
}

// The chosen files, or nothing when the user cancelled.
std::optional<QStringList> execFileDialog(QFileDialog &dialog, const FilePanelRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    if (!request.formats.isEmpty())
        dialog.selectNameFilter(dialog.nameFilters().value(request.format));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FilePanelFolders::remember(request, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles();
}

std::optional<FileChoice> runFileDialog(QFileDialog &dialog, const FilePanelRequest &request)
{
    const std::optional<QStringList> paths = execFileDialog(dialog, request);
    if (!paths)
        return std::nullopt;
    const QStringList filters = dialog.nameFilters();
    const int format = request.formats.isEmpty() ? 0 : int(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    return FileChoice{paths->constFirst(), format};
}

std::optional<FileChoice> runOpenDialog(const FilePanelRequest &request)
{
    QFileDialog dialog(request.window, request.title, FilePanelFolders::startFolder(request));
    prepareOpenDialog(dialog, request);
    if (request.choosesDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFilters(request));
    }
    return runFileDialog(dialog, request);
}

// A save panel whose files are packages. The panel's own rule takes a
// typed name that is a folder as one to go into, and its button then says
// "Open": a package of that name is instead the file chosen, to replace
// once the user agrees, and the button says Save whenever it is drawn
// (the panel names it again at many of its own changes).
class PackageSaveDialog : public QFileDialog
{
public:
    explicit PackageSaveDialog(const FilePanelRequest &request)
        : QFileDialog(request.window, request.title, FilePanelFolders::startFolder(request))
        , m_types(request.allowedFileTypes)
    {
        // The platform's own panels would go into the package as well.
        setOption(QFileDialog::DontUseNativeDialog);
        if (auto *buttons = findChild<QDialogButtonBox *>()) {
            buttons->installEventFilter(this);
            for (QAbstractButton *button : buttons->buttons())
                button->installEventFilter(this);
        }
    }

    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        if (!isPackage(chosen)) {
            QFileDialog::accept();
            return;
        }
        const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(chosen).fileName());
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
            QDialog::accept();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The box's buttons are made again as the panel's mode is set.
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        else if (event->type() == QEvent::Paint)
            keepSaveButton();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    bool isPackage(const QString &path) const
    {
        const QFileInfo file(path);
        return file.isDir() && m_types.contains(file.suffix(), Qt::CaseInsensitive);
    }

    void keepSaveButton()
    {
        auto *buttons = findChild<QDialogButtonBox *>();
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (save && isPackage(selectedFiles().value(0)) && save->text() != QFileDialog::tr("&Save"))
            save->setText(QFileDialog::tr("&Save"));
    }

    QStringList m_types;
};

std::optional<FileChoice> runSaveDialog(const FilePanelRequest &request)
{
    std::unique_ptr<QFileDialog> made =
        request.savesPackage ? std::make_unique<PackageSaveDialog>(request)
                             : std::make_unique<QFileDialog>(request.window, request.title,
                                                             FilePanelFolders::startFolder(request));
    QFileDialog &dialog = *made;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(request));
    if (!request.allowedFileTypes.isEmpty())
        dialog.setDefaultSuffix(request.allowedFileTypes.constFirst());
    dialog.selectFile(request.fileName);
    std::optional<FileChoice> choice = runFileDialog(dialog, request);
    // A name typed with a foreign extension still gets the required one.
    if (choice && !request.allowsOtherFileTypes && !request.allowedFileTypes.isEmpty()
        && !request.allowedFileTypes.contains(QFileInfo(choice->path).suffix(), Qt::CaseInsensitive))
        choice->path.append(u'.' + request.allowedFileTypes.constFirst());
    return choice;
}

// How wide an alert's text is laid out, at most, to judge its height.
constexpr int WidestAlertText = 600;

// An informative text taller than half the screen (a list of thousands of
// names) scrolls inside the alert, which keeps its buttons on the screen; a
// shorter one is laid out as the message box lays it out.
void scrollLongInformativeText(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    const QScreen *screen = box.screen();
    if (!grid || !text || !screen)
        return;
    const int room = screen->availableGeometry().height() / 2;
    text->setWordWrap(true);
    if (text->heightForWidth(WidestAlertText) <= room)
        return;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
    grid->removeWidget(text);
    auto *scrolling = new QScrollArea(&box);
    scrolling->setFrameShape(QFrame::NoFrame);
    scrolling->setWidgetResizable(true);
    scrolling->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrolling->setWidget(text);
    scrolling->setFixedSize(WidestAlertText, room);
    grid->addWidget(scrolling, row, column, rows, columns);
}

} // namespace

AlertAnswer QtPrompter::runAlert(const AlertRequest &request)
{
    QStringList titles = request.buttons.mid(0, 3);
    if (titles.isEmpty())
        titles.append(ovString(QStringLiteral("OK")));
    const int escape = request.escapeButton >= 0 ? request.escapeButton : int(titles.size()) - 1;

    QMessageBox box(iconForStyle(request.style), QApplication::applicationDisplayName(), request.messageText,
                    QMessageBox::NoButton, request.window);
    box.setInformativeText(request.informativeText);
    // Alerts carry texts from outside (names, release notes): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    QList<QPushButton *> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const bool rejects = titles.size() > 1 && i == escape;
        buttons.append(box.addButton(titles.at(i), rejects ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(buttons.at(request.defaultButton));
    if (escape >= 0 && escape < buttons.size())
        box.setEscapeButton(buttons.at(escape));
    scrollLongInformativeText(box);
    box.exec();

    qsizetype chosen = buttons.indexOf(box.clickedButton());
    if (chosen < 0)
        chosen = std::clamp<qsizetype>(escape, 0, buttons.size() - 1);
    return AlertAnswer(chosen);
}

std::optional<QString> QtPrompter::runOpenPanel(const FilePanelRequest &request)
{
    return chosenPath(runOpenDialog(request));
}

std::optional<QStringList> QtPrompter::runOpenPanelForFiles(const FilePanelRequest &request)
{
    QFileDialog dialog(request.window, request.title, FilePanelFolders::startFolder(request));
    prepareOpenDialog(dialog, request);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters(request));
    return execFileDialog(dialog, request);
}

std::optional<QString> QtPrompter::runSavePanel(const FilePanelRequest &request)
{
    return chosenPath(runSaveDialog(request));
}

std::optional<FileChoice> QtPrompter::runOpenPanelWithFormats(const FilePanelRequest &request)
{
    return runOpenDialog(request);
}

std::optional<FileChoice> QtPrompter::runSavePanelWithFormats(const FilePanelRequest &request)
{
    return runSaveDialog(request);
}

std::unique_ptr<ProgressPanel> QtPrompter::beginProgress(const ProgressRequest &request)
{
    return std::make_unique<QtProgressPanel>(request);
}
