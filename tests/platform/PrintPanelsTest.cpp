#include "platform/print/QtPrintPanels.h"
#include "platform/print/ScriptedPrintPanels.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Runs `use` on the dialog once the real event loop shows it, then accepts it.
void whenShown(const std::function<void(QDialog &)> &use)
{
    QTimer::singleShot(0, [use] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        use(*dialog);
        dialog->accept();
    });
}

} // namespace

TEST(QtPrintPanels, ThePageSetupPanelAnswersItsStrideAndScaleAndAsksTheExampleAgain)
{
    PageSetupRequest request;
    request.printInfo = PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    request.printStride = 0;
    request.strideDescription = QStringLiteral("months");
    request.strideExample = [](int stride) { return QStringLiteral("every %1").arg(stride); };
    QString example;
    whenShown([&example](QDialog &dialog) {
        const QList<QSpinBox *> boxes = dialog.findChildren<QSpinBox *>();
        ASSERT_EQ(boxes.size(), 2);
        // A 0 becomes 1.
        EXPECT_EQ(boxes.at(1)->value(), 1);
        boxes.at(0)->setValue(50);
        boxes.at(1)->setValue(4);
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("every")))
                example = label->text();
    });
    const std::optional<PageSetupAnswer> answer = QtPrintPanels().runPageSetup(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->printStride, 4);
    EXPECT_EQ(answer->printInfo.scaling(), 50);
    EXPECT_EQ(answer->printInfo.pageLayout(), request.printInfo.pageLayout());
    EXPECT_EQ(example, QStringLiteral("every 4"));
}

TEST(QtPrintPanels, ThePrintOptionsSheetKeepsItsBoundsFromCrossing)
{
    const PrintOptionsRequest request{{PrintOptions::CurrentPage, 1, 1}, {"Jan", "Feb", "Mar", "Apr"}, nullptr};
    whenShown([](QDialog &dialog) {
        const QList<QComboBox *> bounds = dialog.findChildren<QComboBox *>();
        ASSERT_EQ(bounds.size(), 2);
        EXPECT_FALSE(bounds.at(0)->isEnabled());
        dialog.findChildren<QRadioButton *>().at(PrintOptions::FromTo)->click();
        EXPECT_TRUE(bounds.at(0)->isEnabled());
        bounds.at(0)->setCurrentIndex(3);
    });
    EXPECT_EQ(QtPrintPanels().runPrintOptions(request), (PrintOptions{PrintOptions::FromTo, 3, 3}));
}

// Given the document's window, every panel runs as a sheet of it, so the
// panels over it fade like over any other sheet.
TEST(QtPrintPanels, EachPanelForAWindowIsASheetOfIt)
{
    QWidget window;
    window.show();
    QPrinter printer;
    const std::pair<const char *, std::function<void()>> panels[] = {
        {"print options", [&window] { QtPrintPanels().runPrintOptions({{}, {QStringLiteral("Jan")}, &window}); }},
        {"print", [&window, &printer] { QtPrintPanels().runPrintPanel(printer, &window); }},
        {"page setup",
         [&window] {
             PageSetupRequest request;
             request.strideExample = [](int) { return QString(); };
             request.window = &window;
             QtPrintPanels().runPageSetup(request);
         }},
    };
    for (const auto &[name, run] : panels) {
        SCOPED_TRACE(name);
        Qt::WindowModality modality = Qt::NonModal;
        QTimer::singleShot(0, [&modality] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                modality = dialog->windowModality();
                dialog->reject();
            }
        });
        run();
        EXPECT_EQ(modality, Qt::WindowModal);
    }
}

TEST(ScriptedPrintPanels, AnswersEachPanelFromItsScriptAndFailsLoudlyWithoutOne)
{
    ScriptedPrintPanels panels;
    panels.answerPrintOptions(std::nullopt);
    panels.answerPrintPanel([](QPrinter &printer) { printer.setOutputFileName(QStringLiteral("x.pdf")); });
    panels.answerPrintPanel({});
    EXPECT_FALSE(panels.runPrintOptions({}));
    QPrinter printer;
    EXPECT_TRUE(panels.runPrintPanel(printer, nullptr));
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("x.pdf"));
    EXPECT_FALSE(panels.runPrintPanel(printer, nullptr));
    EXPECT_EQ(panels.unansweredCount(), 0);
    EXPECT_THROW(panels.runPageSetup({}), std::logic_error);
    EXPECT_EQ(panels.pageSetupRequests().size(), 1u);
}
