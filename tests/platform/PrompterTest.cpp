#include "platform/prompt/FilePanelFolders.h"
#include "platform/prompt/QtPrompter.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/ScopedUserSetting.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

AlertRequest alert(const QString &message, QStringList buttons)
{
    AlertRequest request;
    request.messageText = message;
    request.buttons = std::move(buttons);
    return request;
}

FilePanelRequest panel(const QString &title)
{
    FilePanelRequest request;
    request.title = title;
    return request;
}

} // namespace

TEST(ScriptedPrompter, AnswersInOrderAndRecordsWhatWasAsked)
{
    ScriptedPrompter prompter;
    prompter.answerAlertWithButton(QStringLiteral("All"));
    prompter.answerOpenPanel(QStringLiteral("/pictures/a.png"));
    prompter.answerAlert(AlertAnswer::First);
    prompter.answerSavePanel(std::nullopt);
    EXPECT_EQ(prompter.unansweredCount(), 4);

    EXPECT_EQ(prompter.runAlert(alert("Changed", {"Only This Event", "All", "Cancel"})), AlertAnswer::Second);
    EXPECT_EQ(prompter.runOpenPanel(panel("Picture")), QStringLiteral("/pictures/a.png"));
    EXPECT_EQ(prompter.runAlert(alert("Sure?", {})), AlertAnswer::First);
    EXPECT_EQ(prompter.runSavePanel(panel("Export")), std::nullopt);

    EXPECT_EQ(prompter.unansweredCount(), 0);
    ASSERT_EQ(prompter.alerts().size(), 2u);
    EXPECT_EQ(prompter.alerts().at(0).messageText, "Changed");
    EXPECT_EQ(prompter.openPanels().at(0).title, "Picture");
    EXPECT_EQ(prompter.savePanels().at(0).title, "Export");
}

TEST(ScriptedPrompter, PanelsWithFormatsAnswerTheScriptedFormatOrTheFirstShown)
{
    FilePanelRequest request = panel("Export Events");
    request.formats = {QStringLiteral("Comma-separated text"), QStringLiteral("Tab-separated text")};
    request.format = 1;
    ScriptedPrompter prompter;
    prompter.answerSavePanel(QStringLiteral("/tmp/a.txt"), 0);
    prompter.answerSavePanel(QStringLiteral("/tmp/b.txt"));
    prompter.answerOpenPanel(std::nullopt, 0);
    prompter.answerOpenPanel(QStringLiteral("/tmp/c.txt"), 2);

    const std::optional<FileChoice> first = prompter.runSavePanelWithFormats(request);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(first->format, 0);
    EXPECT_EQ(prompter.runSavePanelWithFormats(request)->format, 1) << "left on the format shown first";
    EXPECT_EQ(prompter.runOpenPanelWithFormats(request), std::nullopt);
    EXPECT_THROW(prompter.runOpenPanelWithFormats(request), std::logic_error) << "there is no third format";
}

TEST(ScriptedPrompter, ProgressPanelsRecordTheirCourseAndCancelWhenScripted)
{
    ScriptedPrompter prompter;
    ProgressRequest request;
    request.title = QStringLiteral("Exporting");
    {
        const auto progress = prompter.beginProgress(request);
        progress->setMessage(QStringLiteral("Page 1"));
        progress->setValue(50);
        EXPECT_FALSE(progress->isCancelled());
    }
    prompter.cancelNextProgressAfter(2);
    const auto progress = prompter.beginProgress(request);
    EXPECT_FALSE(progress->isCancelled());
    EXPECT_FALSE(progress->isCancelled());
    EXPECT_TRUE(progress->isCancelled());
    EXPECT_TRUE(progress->isCancelled());

    const auto records = prompter.progressPanels();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records.at(0).closed);
    EXPECT_EQ(records.at(0).messages, QStringList{"Page 1"});
    EXPECT_EQ(records.at(0).values, std::vector<double>{50});
    EXPECT_FALSE(records.at(0).cancelled);
    EXPECT_FALSE(records.at(1).closed);
    EXPECT_TRUE(records.at(1).cancelled);
}

TEST(ScriptedPrompter, UnscriptedOrMismatchedQuestionsFailLoudly)
{
    struct Case
    {
        const char *name;
        std::function<void(ScriptedPrompter &)> script;
        std::function<void(ScriptedPrompter &)> ask;
        const char *messagePart;
    };
    const auto askAlert = [](ScriptedPrompter &p) { p.runAlert(alert("Delete?", {"OK", "Cancel"})); };
    ProgressRequest fixed;
    fixed.title = QStringLiteral("Updating");
    fixed.cancellable = false;
    const Case cases[] = {
        {"no answer", [](ScriptedPrompter &) {}, askAlert, "asked the alert \"Delete?\" (buttons: OK, Cancel) with no scripted answer"},
        {"panel scripted, alert asked", [](ScriptedPrompter &p) { p.answerOpenPanel(std::nullopt); }, askAlert, "expected a file panel"},
        {"alert scripted, panel asked", [](ScriptedPrompter &p) { p.answerAlert(AlertAnswer::First); },
         [](ScriptedPrompter &p) { p.runSavePanel(panel("Export")); }, "save panel \"Export\" where the script expected an alert"},
        {"open scripted, save asked", [](ScriptedPrompter &p) { p.answerOpenPanel(std::nullopt); },
         [](ScriptedPrompter &p) { p.runSavePanel(panel("Export")); }, "expected an open panel"},
        {"unknown button title", [](ScriptedPrompter &p) { p.answerAlertWithButton("Yes"); }, askAlert, "no button \"Yes\""},
        {"button beyond the alert's", [](ScriptedPrompter &p) { p.answerAlert(AlertAnswer::Third); }, askAlert, "no button 3"},
        {"cancel for a panel that cannot cancel", [](ScriptedPrompter &p) { p.cancelNextProgressAfter(0); },
         [&](ScriptedPrompter &p) { p.beginProgress(fixed); }, "cannot be cancelled"},
    };
    for (const Case &c : cases) {
        ScriptedPrompter prompter;
        c.script(prompter);
        try {
            c.ask(prompter);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const std::logic_error &failure) {
            EXPECT_NE(std::string(failure.what()).find(c.messagePart), std::string::npos) << c.name << ": " << failure.what();
        }
    }
}

TEST(Prompter, ScopedPromptersNestAndRestore)
{
    Prompter &original = Prompter::current();
    ScriptedPrompter outer;
    ScriptedPrompter inner;
    {
        const ScopedPrompter useOuter(outer);
        EXPECT_EQ(&Prompter::current(), &outer);
        {
            const ScopedPrompter useInner(inner);
            EXPECT_EQ(&Prompter::current(), &inner);
        }
        EXPECT_EQ(&Prompter::current(), &outer);
    }
    EXPECT_EQ(&Prompter::current(), &original);
    EXPECT_EQ(dynamic_cast<QtPrompter *>(&original), nullptr) << "tests must never reach the real dialogs";
}

TEST(QtPrompter, PanelWithFormatsShowsOneFilterEachAndAnswersTheOneLeftChosen)
{
    QTemporaryDir folder;
    FilePanelRequest request = panel("Export Events");
    request.allowedFileTypes = {QStringLiteral("txt")};
    request.allowsOtherFileTypes = true;
    request.formats = {QStringLiteral("Comma-separated text"), QStringLiteral("Tab-separated text")};
    request.format = 1;
    request.directory = folder.path();
    request.fileName = QStringLiteral("Events");
    QStringList shown;
    QString firstChosen;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->nameFilters();
        firstChosen = dialog->selectedNameFilter();
        dialog->selectNameFilter(shown.value(0));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<FileChoice> choice = QtPrompter().runSavePanelWithFormats(request);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Comma-separated text (*.txt)"), QStringLiteral("Tab-separated text (*.txt)")}));
    EXPECT_EQ(firstChosen, shown.value(1));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->format, 0);
    EXPECT_EQ(choice->path, QDir(folder.path()).filePath(QStringLiteral("Events.txt"))) << "the type's extension added";
}

TEST(QtPrompter, AlertAnswersTheButtonPressedAndEscapeAnswersTheLast)
{
    const auto answerWhenShown = [](std::function<void(QMessageBox &)> act) {
        QTimer::singleShot(0, [act] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(*box);
        });
    };
    QtPrompter prompter;
    const AlertRequest request = alert("Changed", {"Only This Event", "All", "Cancel"});

    answerWhenShown([](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            if (button->text() == "All")
                button->click();
    });
    EXPECT_EQ(prompter.runAlert(request), AlertAnswer::Second);

    answerWhenShown([](QMessageBox &box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
    });
    EXPECT_EQ(prompter.runAlert(request), AlertAnswer::Third);

    answerWhenShown([](QMessageBox &box) {
        EXPECT_EQ(box.defaultButton()->text(), "Only This Event");
        box.defaultButton()->click();
    });
    EXPECT_EQ(prompter.runAlert(request), AlertAnswer::First);
}

// An alert that lists thousands of names (unknown zones, left-out rows)
// stays within the screen, its button in reach: the list scrolls. A short
// text is laid out as before.
TEST(QtPrompter, AnAlertWithAVeryLongTextStaysWithinTheScreen)
{
    QStringList names;
    for (int index = 0; index < 3000; ++index)
        names.append(QStringLiteral("Nowhere/Zone%1").arg(index));
    for (const QString &informative : {names.join(QStringLiteral(", ")), names.join(u'\n'), QStringLiteral("Short.")}) {
        AlertRequest request = alert("Not everything could be imported.", {"OK"});
        request.informativeText = informative;
        QRect box;
        QRect button;
        QRect screen;
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            box = shown->frameGeometry();
            QAbstractButton *ok = shown->buttons().constFirst();
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            screen = shown->screen()->availableGeometry();
            ok->click();
        });
        QtPrompter().runAlert(request);
        SCOPED_TRACE(informative.left(40).toStdString());
        EXPECT_TRUE(screen.contains(box)) << box.height() << " of " << screen.height();
        EXPECT_TRUE(screen.contains(button));
    }
}

TEST(QtPrompter, OpenPanelsForFilesAnswerEveryChosenFileAndHideWhatTheyShouldNot)
{
    QTemporaryDir folder;
    for (const char *name : {"one.txt", "two.txt", "hidden.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FilePanelRequest request = panel("Add Files");
    request.directory = folder.path();
    request.showsFile = [](const QString &path) { return !path.endsWith("hidden.txt"); };
    bool hidden = false;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *files = qobject_cast<QFileSystemModel *>(dialog->proxyModel()->sourceModel());
        ASSERT_NE(files, nullptr);
        // The folder is read in the background; the real event loop runs meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->index(folder.filePath("two.txt")).isValid(); }));
        shown = dialog->proxyModel()->mapFromSource(files->index(folder.filePath("two.txt"))).isValid();
        hidden = !dialog->proxyModel()->mapFromSource(files->index(folder.filePath("hidden.txt"))).isValid();
        dialog->selectFile("\"one.txt\" \"two.txt\"");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QStringList> paths = QtPrompter().runOpenPanelForFiles(request);
    ASSERT_TRUE(paths);
    EXPECT_EQ(*paths, QStringList({folder.filePath("one.txt"), folder.filePath("two.txt")}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);

    ScriptedPrompter scripted;
    scripted.answerOpenPanelForFiles(QStringList{"/a", "/b"});
    scripted.answerOpenPanelForFiles(std::nullopt);
    EXPECT_EQ(scripted.runOpenPanelForFiles(request), QStringList({"/a", "/b"}));
    EXPECT_EQ(scripted.runOpenPanelForFiles(request), std::nullopt);
    scripted.answerOpenPanel(QStringLiteral("/a"));
    EXPECT_THROW(scripted.runOpenPanelForFiles(request), std::logic_error);
}

// The program started in a folder of its own, a document saved in another:
// a panel for a document's window starts beside the document; one for a kind
// of file chosen before starts where it was chosen; one that names its
// folder starts there; none starts in the working folder.
TEST(QtPrompter, PanelsStartBesideTheDocumentOrWhereTheirKindOfFileWasLastChosen)
{
    const ScopedUserSetting lastFolders(FilePanelFolders::LastFoldersKey);
    UserSettings::standard().removeObjectForKey(FilePanelFolders::LastFoldersKey);
    QTemporaryDir root;
    for (const char *folder : {"documents/Year.orvane", "elsewhere", "work", "named"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
    const QDir at(root.path());
    QFile chosen(at.filePath("elsewhere/list.ics"));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
    chosen.close();
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(at.filePath("work")));
    QWidget window;
    window.setWindowFilePath(at.filePath("documents/Year.orvane"));

    // Where the panel starts; it chooses `choose` when given, else it is cancelled.
    const auto startFolder = [](const FilePanelRequest &request, bool save, const QString &choose = {}) {
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->directory().absolutePath();
            if (choose.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(choose);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        if (save)
            QtPrompter().runSavePanel(request);
        else
            QtPrompter().runOpenPanel(request);
        return shown;
    };
    const auto request = [&window](const QStringList &types, bool forWindow = true) {
        FilePanelRequest made = panel("Files");
        made.allowedFileTypes = types;
        made.window = forWindow ? &window : nullptr;
        return made;
    };
    const QStringList events{QStringLiteral("ics")};
    EXPECT_EQ(startFolder(request(events), false, at.filePath("elsewhere/list.ics")), at.filePath("documents"));
    EXPECT_EQ(startFolder(request(events), false), at.filePath("elsewhere")) << "where that kind was chosen";
    EXPECT_EQ(startFolder(request(events), true), at.filePath("elsewhere"));
    EXPECT_EQ(startFolder(request({QStringLiteral("png")}), true), at.filePath("documents")) << "another kind";
    FilePanelRequest named = request(events);
    named.directory = at.filePath("named");
    EXPECT_EQ(startFolder(named, false), at.filePath("named"));
    const QString alone = startFolder(request({QStringLiteral("csv")}, false), false);
    EXPECT_NE(alone, at.filePath("work"));
    EXPECT_TRUE(QFileInfo(alone).isDir());
    QDir::setCurrent(started);
}

// A save panel of packages over the folder that holds the document's own
// package, its name proposed: the button says Save, not Open, and Save asks
// before it answers the package to replace rather than going into it.
TEST(QtPrompter, ASavePanelOfPackagesSavesOverAPackageRatherThanOpeningIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Year.orvane")));
    FilePanelRequest request = panel("Save As");
    request.allowedFileTypes = {QStringLiteral("orvane")};
    request.directory = folder.path();
    request.fileName = QStringLiteral("Year");
    request.savesPackage = true;
    QString button;
    QString question;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QPushButton *save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        // Once the folder is listed, as the panel names its button then.
        auto *files = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(files, nullptr);
        QTRY_COMPARE(files->rowCount(files->index(folder.path())), 1);
        QCoreApplication::processEvents();
        save->grab();
        button = save->text().remove(QLatin1Char('&'));
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        save->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    const std::optional<QString> chosen = QtPrompter().runSavePanel(request);
    EXPECT_EQ(button, QStringLiteral("Save"));
    EXPECT_TRUE(question.contains(QStringLiteral("Year.orvane"))) << question.toStdString();
    ASSERT_TRUE(chosen) << "the panel went into the package";
    EXPECT_EQ(*chosen, QDir(folder.path()).filePath(QStringLiteral("Year.orvane")));
}
