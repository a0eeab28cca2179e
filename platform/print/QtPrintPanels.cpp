/*
 * Builds each dialog on the stack, runs it with exec() and reads the choices only once it was
 * accepted, so a cancel answers nothing or false. The options sheet and the page setup panel share
 * the helpers for title, modality and buttons; the print panel is Qt's own dialog working on the
 * caller's printer. Widgets belong to the dialog they are built for and go with it when the method
 * returns. The lambdas can capture locals by reference because the signals they serve are raised
 * while the method is still running.
 */
#include "platform/print/QtPrintPanels.h"

#include "platform/strings/LocalizedString.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return ovString(QString::fromLatin1(key));
}

// A sheet of the window it is for, where the panels over it fade.
void makeSheetOf(QDialog &dialog, QWidget *window)
{
    // With no window to attach to, the dialog blocks the whole application instead.
    dialog.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
}

void prepare(QDialog &dialog, QWidget *window, const char *titleKey)
{
    dialog.setWindowTitle(text(titleKey));
    makeSheetOf(dialog, window);
}

QDialogButtonBox *addButtons(QDialog &dialog, QLayout *layout, const char *acceptKey)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    // As the default button it takes Return; its role raises accepted(), which closes the dialog
    // with the result the callers compare exec() against.
    buttons->addButton(text(acceptKey), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

QString paperText(const PrintInfo &info)
{
    // The size follows the orientation: A4 reads 595 × 842 upright and 842 × 595 in landscape.
    const QSizeF size = info.paperSize();
    return QStringLiteral("%1 (%2 × %3 pt)").arg(info.paperName()).arg(size.width()).arg(size.height());
}

} // namespace

std::optional<PrintOptions> QtPrintPanels::runPrintOptions(const PrintOptionsRequest &request)
{
    QDialog dialog(request.window);
    prepare(dialog, request.window, "PrintOptionsTitle");
    auto *layout = new QVBoxLayout(&dialog);
    auto *styles = new QButtonGroup(&dialog);
    // The style values double as button ids, so checkedId() gives the chosen style without a
    // lookup.
    const std::pair<int, const char *> choices[] = {{PrintOptions::CurrentPage, "PrintRangeCurrentPage"},
                                                    {PrintOptions::AllPages, "PrintRangeAllPages"},
                                                    {PrintOptions::FromTo, "PrintRangeFromTo"}};
    for (const auto &[style, key] : choices) {
        auto *button = new QRadioButton(text(key), &dialog);
        styles->addButton(button, style);
        layout->addWidget(button);
    }
    auto *range = new QHBoxLayout;
    auto *from = new QComboBox(&dialog);
    auto *to = new QComboBox(&dialog);
    from->addItems(request.pageNames);
    to->addItems(request.pageNames);
    range->addWidget(from);
    range->addWidget(new QLabel(text("PrintRangeTo"), &dialog));
    range->addWidget(to);
    layout->addLayout(range);
    addButtons(dialog, layout, "Continue");

    // The bounds never cross: the other one follows.
    QObject::connect(from, &QComboBox::currentIndexChanged, to, [to](int index) {
        // Choosing index 5 in `from` with `to` at 3 moves `to` to 5; its own handler then finds 5
        // > 5 false, which ends the exchange.
        if (to->currentIndex() < index)
            to->setCurrentIndex(index);
    });
    QObject::connect(to, &QComboBox::currentIndexChanged, from, [from](int index) {
        if (from->currentIndex() > index)
            from->setCurrentIndex(index);
    });
    const auto enableRange = [from, to](int style) {
        from->setEnabled(style == PrintOptions::FromTo);
        to->setEnabled(style == PrintOptions::FromTo);
    };
    // idClicked comes from the user's clicks, not from setChecked(), hence the direct
    // enableRange() call once the starting style is set.
    QObject::connect(styles, &QButtonGroup::idClicked, &dialog, enableRange);
    // A style without a button gives null here and leaves every choice unchecked.
    if (QAbstractButton *chosen = styles->button(request.options.style))
        chosen->setChecked(true);
    // The handlers above already run for these two calls: 2 to 5 puts both boxes at 2, then `to`
    // at 5. Of crossed bounds the later call wins, so 3 to 1 ends with both at 1.
    from->setCurrentIndex(request.options.start);
    to->setCurrentIndex(request.options.end);
    enableRange(request.options.style);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Both indices are answered whatever the style, since the disabled boxes keep theirs.
    return PrintOptions{styles->checkedId(), from->currentIndex(), to->currentIndex()};
}

bool QtPrintPanels::runPrintPanel(QPrinter &printer, QWidget *window)
{
    QPrintDialog dialog(&printer, window);
    makeSheetOf(dialog, window);
    // The pages come from the print options sheet.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<PageSetupAnswer> QtPrintPanels::runPageSetup(const PageSetupRequest &request)
{
    QDialog dialog(request.window);
    prepare(dialog, request.window, "PageSetupTitle");
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // A working copy that the paper button replaces; the request stays untouched, and a cancel
    // drops the copy.
    PrintInfo chosen = request.printInfo;
    auto *paperRow = new QHBoxLayout;
    auto *paper = new QLabel(paperText(chosen), &dialog);
    auto *choosePaper = new QPushButton(text("PageSetupPaperButton"), &dialog);
    paperRow->addWidget(paper, 1);
    paperRow->addWidget(choosePaper);
    form->addRow(text("PageSetupPaperLabel"), paperRow);
    QObject::connect(choosePaper, &QPushButton::clicked, &dialog, [&] {
        // Each click starts a fresh printer from the last accepted choice. An empty name leaves
        // QPrinter on its default, whose name the accepted choice then carries.
        QPrinter printer;
        if (!chosen.printerName().isEmpty())
            printer.setPrinterName(chosen.printerName());
        printer.setPageLayout(chosen.pageLayout());
        QPageSetupDialog paperDialog(&printer, &dialog);
        if (paperDialog.exec() != QDialog::Accepted)
            return;
        // The paper panel has no part in scaling, so the old value is carried over until the spin
        // box supplies the final one.
        chosen = PrintInfo(printer.pageLayout(), printer.printerName(), chosen.scaling());
        paper->setText(paperText(chosen));
    });

    auto *scaling = new QSpinBox(&dialog);
    // The range has to come before the value: a new spin box stops at 99 and would cut 100 % down
    // to that.
    scaling->setRange(1, 1000);
    scaling->setSuffix(QStringLiteral(" %"));
    scaling->setValue(int(chosen.scaling()));
    form->addRow(text("PageSetupScaleLabel"), scaling);

    // The field and its stepper are one spin box; it takes no 0.
    auto *strideRow = new QHBoxLayout;
    auto *stride = new QSpinBox(&dialog);
    stride->setRange(1, 999);
    stride->setValue(std::max(request.printStride, 1));
    strideRow->addWidget(stride);
    strideRow->addWidget(new QLabel(request.strideDescription, &dialog), 1);
    form->addRow(text("PrintStrideLabel"), strideRow);
    auto *example = new QLabel(&dialog);
    example->setWordWrap(true);
    form->addRow(QString(), example);
    const auto showExample = [&request, example](int value) {
        // An unset std::function throws when called, so a request without an example shows an
        // empty line.
        example->setText(request.strideExample ? request.strideExample(value) : QString());
    };
    QObject::connect(stride, &QSpinBox::valueChanged, &dialog, showExample);
    // The starting value was set before the connection was made, so the first example has to be
    // asked for here.
    showExample(stride->value());
    addButtons(dialog, layout, "OK");

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PageSetupAnswer{PrintInfo(chosen.pageLayout(), chosen.printerName(), scaling->value()), stride->value()};
}
