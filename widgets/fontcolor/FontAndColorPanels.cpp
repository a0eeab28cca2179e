#include "widgets/fontcolor/FontAndColorPanels.h"

#include "widgets/placement/FloatingWindowStacking.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QScopedValueRollback>

namespace {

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
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this, [this] {
            if (m_showing == 0 && !isColorPanelClaimed())
                Q_EMIT colorChosen();
        });
        addSharedDialog(m_colorPanel);
    }
    return m_colorPanel;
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
