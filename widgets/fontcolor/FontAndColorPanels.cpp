#include "widgets/fontcolor/FontAndColorPanels.h"

#include "widgets/placement/FloatingWindowStacking.h"
#include "widgets/placement/PanelBesideWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The colour dialog's HTML field: the line edit its "HTML" label names.
QLineEdit *htmlField(const QColorDialog &dialog)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (auto *field = qobject_cast<QLineEdit *>(label->buddy()))
            return field;
    return nullptr;
}

// The font dialog's size field: its one field that takes whole numbers.
QLineEdit *sizeField(const QFontDialog &dialog)
{
    for (QLineEdit *field : dialog.findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(field->validator()))
            return field;
    return nullptr;
}

// The colour the HTML field names, with the panel's alpha; invalid for a
// text that names none.
QColor typedColor(const QColorDialog &dialog, const QLineEdit &field)
{
    QColor typed = QColor::fromString(field.text());
    if (typed.isValid())
        typed.setAlpha(dialog.currentColor().alpha());
    return typed;
}

// The field's colour, once the user ends the entry; a text that names no
// colour changes nothing.
void applyColorOnEntryEnd(QColorDialog &dialog)
{
    QLineEdit *field = htmlField(dialog);
    if (!field)
        return;
    QObject::disconnect(field, &QLineEdit::textEdited, nullptr, nullptr);
    QObject::connect(field, &QLineEdit::editingFinished, &dialog, [&dialog, field] {
        const QColor typed = typedColor(dialog, *field);
        if (typed.isValid() && typed != dialog.currentColor()) {
            const PanelKeyboardStays keyboard(dialog);
            dialog.setCurrentColor(typed);
        }
    });
}

// The same for the font panel's size.
void applySizeOnEntryEnd(QFontDialog &dialog)
{
    QLineEdit *field = sizeField(dialog);
    if (!field)
        return;
    QObject::disconnect(field, &QLineEdit::textChanged, &dialog, nullptr);
    QObject::connect(field, &QLineEdit::editingFinished, &dialog, [&dialog, field] {
        const int typed = field->text().toInt();
        QFont font = dialog.currentFont();
        if (typed > 0 && typed != font.pointSize()) {
            font.setPointSize(typed);
            dialog.setCurrentFont(font);
        }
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

PanelKeyboardStays::PanelKeyboardStays(QWidget &panel)
    : m_panel(&panel)
    , m_field(panel.focusWidget())
{
}

PanelKeyboardStays::~PanelKeyboardStays()
{
    if (m_panel && m_field && m_panel->focusWidget() != m_field)
        m_field->setFocus(Qt::OtherFocusReason);
}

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
    case QEvent::Show:
        // Sent before the window system shows it: placed now, it appears there.
        if (watched->isWidgetType() && isSharedDialog(static_cast<QWidget *>(watched)))
            openBesideDocumentWindow(*static_cast<QWidget *>(watched));
        break;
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
    // By the family and style the system gives: the panel knows a family's
    // styles by their own names ("Book"), and takes a style it cannot find
    // for the family's first ("Oblique").
    const QFontInfo given(*font);
    QFont shown = *font;
    shown.setFamily(given.family());
    shown.setStyleName(given.styleName());
    fontPanel()->setCurrentFont(shown);
}

void FontAndColorPanels::showColor(const std::optional<QColor> &color)
{
    if (!color || !color->isValid() || isColorPanelClaimed())
        return;
    const QScopedValueRollback showing(m_showing, m_showing + 1);
    const PanelKeyboardStays keyboard(*colorPanel());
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
    dialog->installEventFilter(this);
    // Return ends what is typed in a field; it presses none of the panel's
    // buttons, which a dialog's buttons take on in turn as they get the
    // keyboard ("Pick Screen Color" would start picking a colour off the screen).
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *fonts = qobject_cast<QFontDialog *>(dialog))
        applySizeOnEntryEnd(*fonts);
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

bool FontAndColorPanels::isSharedDialog(const QWidget *window) const
{
    return std::any_of(m_dialogs.cbegin(), m_dialogs.cend(),
                       [window](const QPointer<QWidget> &dialog) { return dialog && dialog == window; });
}

void FontAndColorPanels::openBesideDocumentWindow(QWidget &dialog)
{
    // A dialog moved once (by us or by the user) comes back where it was:
    // Qt itself centres one over its parent at every show until then.
    if (!m_documentWindow || dialog.testAttribute(Qt::WA_Moved))
        return;
    // Clear of the floating windows (the inspector panels) and the other panels.
    QList<const QWidget *> others;
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::Tool || isSharedDialog(window))
            others.append(window);
    placePanelBesideWindow(dialog, *m_documentWindow, others);
}

bool FontAndColorPanels::takeBackUnfinishedEntry(QWidget &field)
{
    if (!isSharedDialog(field.window()))
        return false;
    if (auto *colors = qobject_cast<QColorDialog *>(field.window()); colors && &field == htmlField(*colors)) {
        auto &html = static_cast<QLineEdit &>(field);
        const QColor shown = colors->currentColor();
        if (typedColor(*colors, html) == shown)
            return false;
        html.setText(shown.name());
        html.selectAll();
        return true;
    }
    if (auto *fonts = qobject_cast<QFontDialog *>(field.window()); fonts && &field == sizeField(*fonts)) {
        auto &size = static_cast<QLineEdit &>(field);
        const QString shown = QString::number(fonts->currentFont().pointSize());
        if (size.text() == shown)
            return false;
        size.setText(shown);
        size.selectAll();
        return true;
    }
    return false;
}
