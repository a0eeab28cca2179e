/*
 * Builds the web export's dialogs and carries choices between their controls and the settings. The
 * two sheets treat the settings differently. The option rows write each change straight into them
 * and then redraw from them, because one setting can change or disable another. The advanced sheet
 * reads them once when it opens and writes them back only on OK. In both, the position of a choice
 * in its list is the value stored.
 */
#include "exchange/web/QtWebExportPanels.h"

#include "exchange/web/WebExportSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return ovString(QLatin1String(key));
}

QComboBox *choices(const QStringList &titles, int current)
{
    // The box has no parent yet; it gets one when its form is installed in a dialog. Its index is
    // set before callers connect to it, so filling it runs none of their handlers.
    auto *box = new QComboBox;
    box->addItems(titles);
    box->setCurrentIndex(current);
    return box;
}

QDialogButtonBox *okCancel(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

void QtWebExportPanels::addOptionRows(QFormLayout &form, QObject &owner, WebExportSettings &settings,
                                      const QStringList &pageNames, const std::function<void()> &openAdvanced)
{
    // The button ids are the range styles: the loop index 0, 1 or 2 is what idClicked reports and
    // what button() is asked for later, so the titles must keep the order of the styles.
    auto *range = new QButtonGroup(&owner);
    auto *rangeBox = new QVBoxLayout;
    const QStringList rangeTitles{text("WebExportRangeCurrent"), text("WebExportRangeAll"), text("WebExportRangeFromTo")};
    for (int style = 0; style < rangeTitles.size(); ++style) {
        auto *button = new QRadioButton(rangeTitles.at(style));
        range->addButton(button, style);
        rangeBox->addWidget(button);
    }
    form.addRow(text("WebExportRangeLabel"), rangeBox);
    QComboBox *start = choices(pageNames, settings.exportRangeStart());
    QComboBox *end = choices(pageNames, settings.exportRangeEnd());
    form.addRow(text("WebExportRangeStartLabel"), start);
    form.addRow(text("WebExportRangeEndLabel"), end);
    auto *redirect = new QCheckBox(text("WebExportRedirect"));
    form.addRow(QString(), redirect);
    // Picking the third entry passes 2 to setRenderGraphically(), so these titles must keep their
    // order as well.
    QComboBox *render = choices({text("WebExportRenderHtml"), text("WebExportRenderPictures"), text("WebExportRenderTable")},
                                settings.renderGraphically());
    form.addRow(text("WebExportRenderLabel"), render);
    auto *advanced = new QPushButton(text("WebExportAdvancedButton"));
    form.addRow(QString(), advanced);

    // The controls show the settings after each rule has run.
    const auto show = [range, start, end, redirect, &settings] {
        // Without the blockers, moving an index here would fire currentIndexChanged, whose handler
        // sets the value again and calls show() once more.
        const QSignalBlocker startBlocked(start);
        const QSignalBlocker endBlocked(end);
        range->button(settings.exportRangeStyle())->setChecked(true);
        start->setCurrentIndex(settings.exportRangeStart());
        end->setCurrentIndex(settings.exportRangeEnd());
        start->setEnabled(settings.enableRangeSelection());
        end->setEnabled(settings.enableRangeSelection());
        // This box is not blocked: a change made here fires toggled, which only writes the same
        // value back.
        redirect->setChecked(settings.createWebRedirect());
        redirect->setEnabled(settings.enableWebRedirect());
    };
    // The setter can change more than the style, so every dependent control is refreshed, not just
    // the one clicked. The handlers hold the settings by reference, so these must stay alive as
    // long as the rows can be used.
    QObject::connect(range, &QButtonGroup::idClicked, &owner, [show, &settings](int style) {
        settings.setExportRangeStyle(style);
        show();
    });
    QObject::connect(start, &QComboBox::currentIndexChanged, &owner, [show, &settings](int page) {
        settings.setExportRangeStart(page);
        show();
    });
    QObject::connect(end, &QComboBox::currentIndexChanged, &owner, [show, &settings](int page) {
        settings.setExportRangeEnd(page);
        show();
    });
    QObject::connect(redirect, &QCheckBox::toggled, &owner, [&settings](bool on) { settings.setCreateWebRedirect(on); });
    QObject::connect(render, &QComboBox::currentIndexChanged, &owner,
                     [&settings](int mode) { settings.setRenderGraphically(mode); });
    // The callback is copied into the handler, so the caller's function object need not outlive
    // this call.
    QObject::connect(advanced, &QPushButton::clicked, &owner, [openAdvanced] { openAdvanced(); });
    // Until this first run no range button is checked and the redirect box does not show its
    // setting.
    show();
}

bool QtWebExportPanels::runOptionsSheet(WebExportSettings &settings, const QStringList &pageNames,
                                        const std::function<void()> &openAdvanced, QWidget *window)
{
    QDialog dialog(window);
    dialog.setWindowTitle(text("WebExportOptionsTitle"));
    // Set before exec(), which would otherwise make the dialog modal to the whole application.
    dialog.setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout;
    // The rows edit the caller's settings directly, so Cancel does not undo them; the false result
    // only tells the caller not to go on.
    addOptionRows(*form, dialog, settings, pageNames, openAdvanced);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(okCancel(dialog));
    return dialog.exec() == QDialog::Accepted;
}

bool QtWebExportPanels::runAdvancedOptions(WebExportSettings &settings, AdvancedPane pane, QWidget *window)
{
    QDialog dialog(window);
    dialog.setWindowTitle(text("WebExportAdvancedTitle"));
    dialog.setWindowModality(Qt::WindowModal);
    auto *form = new QFormLayout;
    auto *footer = new QLineEdit(settings.footerText());
    auto *linkTitle = new QLineEdit(settings.customLinkTitle());
    QComboBox *linkType = choices({text("WebExportLinkWeb"), text("WebExportLinkMail")}, settings.customLinkType());
    auto *linkUrl = new QLineEdit(settings.customLinkUrl());
    form->addRow(text("WebExportFooterLabel"), footer);
    form->addRow(text("WebExportLinkTitleLabel"), linkTitle);
    form->addRow(text("WebExportLinkTypeLabel"), linkType);
    form->addRow(text("WebExportLinkUrlLabel"), linkUrl);
    // A new kind of link starts from its scheme.
    QObject::connect(linkType, &QComboBox::currentIndexChanged, &dialog, [linkUrl](int type) {
        // This replaces the whole address, typed text included. The stored type was selected
        // before the connection was made, so opening the sheet leaves the stored address in place.
        linkUrl->setText(type == WebExportSettings::MailAddress ? QStringLiteral("mailto:") : QStringLiteral("http://"));
    });
    // These stay null for the pane that is not shown; after OK, format alone decides which pair is
    // read.
    QComboBox *format = nullptr;
    QComboBox *scaling = nullptr;
    QCheckBox *veryBasic = nullptr;
    QCheckBox *fallback = nullptr;
    if (pane == AdvancedPane::Graphics) {
        // The list position is the format stored: PNG 0, GIF 1, JPEG 2.
        format = choices({QStringLiteral("PNG"), QStringLiteral("GIF"), QStringLiteral("JPEG")}, settings.graphicsFormat());
        scaling = choices({text("WebExportScaleNever"), text("WebExportScale620"), text("WebExportScale780"),
                           text("WebExportScale1004")},
                          settings.optimizeForDisplay());
        form->addRow(text("WebExportFormatLabel"), format);
        form->addRow(text("WebExportScaleLabel"), scaling);
    } else {
        veryBasic = new QCheckBox(text("WebExportVeryBasic"));
        veryBasic->setChecked(settings.veryBasicHtml());
        fallback = new QCheckBox(text("WebExportFallback"));
        fallback->setChecked(settings.graphicFallback());
        form->addRow(QString(), veryBasic);
        form->addRow(QString(), fallback);
    }
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(okCancel(dialog));
    // Nothing has been written to the settings up to here, so Cancel leaves them as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.setFooterText(footer->text());
    settings.setCustomLinkTitle(linkTitle->text());
    settings.setCustomLinkType(linkType->currentIndex());
    settings.setCustomLinkUrl(linkUrl->text());
    if (format) {
        settings.setGraphicsFormat(format->currentIndex());
        settings.setOptimizeForDisplay(scaling->currentIndex());
    } else {
        settings.setVeryBasicHtml(veryBasic->isChecked());
        settings.setGraphicFallback(fallback->isChecked());
    }
    return true;
}
