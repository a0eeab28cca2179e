#include "widgets/fontcolor/FontAndColorPanels.h"

#include "widgets/placement/FloatingWindowStacking.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// The colour dialog's HTML field: the line edit its "HTML" label names.
QLineEdit *htmlField(const QColorDialog &dialog)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (auto *field = qobject_cast<QLineEdit *>(label->buddy()))
            return field;
    return nullptr;
}

// The field's colour, once the user ends the entry, keeping the panel's
// alpha; a text that names no colour changes nothing.
void applyColorOnEntryEnd(QColorDialog &dialog)
{
    QLineEdit *field = htmlField(dialog);
    if (!field)
        return;
    QObject::disconnect(field, &QLineEdit::textEdited, nullptr, nullptr);
    QObject::connect(field, &QLineEdit::editingFinished, &dialog, [&dialog, field] {
        QColor typed = QColor::fromString(field->text());
        if (!typed.isValid())
            return;
        typed.setAlpha(dialog.currentColor().alpha());
        if (typed != dialog.currentColor())
            dialog.setCurrentColor(typed);
    });
}

// Hidden, a panel is brought back where it was; shown, it goes.
void toggle(QDialog &panel)
{
    if (panel.isVisible()) {
        panel.hide();
        return;
    }
    panel.show();
    panel.raise();
}

} // namespace

FontAndColorPanels &FontAndColorPanels::shared()
{
    static FontAndColorPanels *panels = [] {
        auto *made = new FontAndColorPanels;
        // The panels go with the application, before its windows' fonts do.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, [made] {
            delete made->m_fontPanel;
            delete made->m_colorPanel;
        });
        return made;
    }();
    return *panels;
}

QFontDialog *FontAndColorPanels::fontPanel()
{
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog;
        m_fontPanel->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_fontPanel->setModal(false);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, [this] {
            if (m_showing == 0)
                Q_EMIT fontChosen();
        });
        addSharedDialog(m_fontPanel);
    }
    return m_fontPanel;
}

QColorDialog *FontAndColorPanels::colorPanel()
{
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog;
        m_colorPanel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog
                                 | QColorDialog::ShowAlphaChannel);
        m_colorPanel->setModal(false);
        applyColorOnEntryEnd(*m_colorPanel);
        // A drag is seen by the widget under the button; the panel's own
        // widgets are made with it.
        for (QWidget *part : m_colorPanel->findChildren<QWidget *>())
            part->installEventFilter(this);
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this, [this] {
            if (m_showing == 0 && !isColorPanelClaimed())
                announceColor();
        });
        addSharedDialog(m_colorPanel);
    }
    return m_colorPanel;
}

void FontAndColorPanels::announceColor()
{
    const QScopedValueRollback continues(m_continuesColorChoice, m_dragging && m_colorsOfDrag > 0);
    if (m_dragging)
        ++m_colorsOfDrag;
    Q_EMIT colorChosen();
}

bool FontAndColorPanels::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_dragging = true;
        m_colorsOfDrag = 0;
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FontAndColorPanels::isFontPanelVisible() const
{
    return m_fontPanel && m_fontPanel->isVisible();
}

bool FontAndColorPanels::isColorPanelVisible() const
{
    return m_colorPanel && m_colorPanel->isVisible();
}

void FontAndColorPanels::toggleFontPanel()
{
    toggle(*fontPanel());
}

void FontAndColorPanels::toggleColorPanel()
{
    // A well of the inspector may have hidden the alpha for its own colour.
    if (!isColorPanelVisible())
        colorPanel()->setOption(QColorDialog::ShowAlphaChannel, true);
    toggle(*colorPanel());
}

void FontAndColorPanels::giveColorPanelTheKeyboard()
{
    QColorDialog *panel = colorPanel();
    panel->activateWindow();
    if (QLineEdit *field = htmlField(*panel)) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

void FontAndColorPanels::showFont(const std::optional<QFont> &font)
{
    if (!font)
        return;
    const QScopedValueRollback showing(m_showing, m_showing + 1);
    fontPanel()->setCurrentFont(*font);
}

void FontAndColorPanels::showColor(const std::optional<QColor> &color)
{
    if (!color || !color->isValid() || isColorPanelClaimed())
        return;
    const QScopedValueRollback showing(m_showing, m_showing + 1);
    colorPanel()->setCurrentColor(*color);
}

QFont FontAndColorPanels::selectedFont()
{
    return fontPanel()->currentFont();
}

QColor FontAndColorPanels::selectedColor()
{
    return colorPanel()->currentColor();
}

void FontAndColorPanels::releaseColorPanel(QObject *claimant)
{
    if (m_colorClaimant == claimant)
        m_colorClaimant = nullptr;
}

void FontAndColorPanels::setDocumentWindow(QWidget *window)
{
    if (!window)
        return;
    m_documentWindow = window;
    for (const QPointer<QWidget> &dialog : std::as_const(m_dialogs))
        if (dialog)
            standOnWindow(*dialog, window);
}

void FontAndColorPanels::addSharedDialog(QWidget *dialog)
{
    m_dialogs.append(dialog);
    if (m_documentWindow)
        standOnWindow(*dialog, m_documentWindow);
}

QList<QWidget *> FontAndColorPanels::sharedDialogs() const
{
    QList<QWidget *> made;
    for (const QPointer<QWidget> &dialog : m_dialogs)
        if (dialog)
            made.append(dialog);
    return made;
}
