#pragma once

#include <QColor>
#include <QList>
#include <QFont>
#include <QObject>
#include <QPointer>

#include <optional>

class QColorDialog;
class QFontDialog;

// While one lives, the keyboard stays on the panel's field that has it as
// the panel is given a colour to show: Qt hands it to the colour panel's
// grid of swatches whenever the colour is one of them, and a colour shown
// after an undo, or given from the HTML field, would take the keyboard from
// the field the user types in.
class PanelKeyboardStays
{
public:
    explicit PanelKeyboardStays(QWidget &panel);
    ~PanelKeyboardStays();
    PanelKeyboardStays(const PanelKeyboardStays &) = delete;
    PanelKeyboardStays &operator=(const PanelKeyboardStays &) = delete;

private:
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_field;
};

// The program's one font panel and one colour panel (alpha shown), neither
// modal. Menu items and toolbar items toggle them: a second press hides the
// panel. A panel shows the value of what is selected in the front document
// window (showFont, showColor, which send nothing back), and each choice the
// user makes in it is announced once, for the front window to apply to its
// selection.
//
// A colour well of the inspector may claim the colour panel for a pick;
// while it holds the claim the colours are the well's, not the selection's.
//
// One finished colour is one choice: the panel's HTML field gives its colour
// when the entry ends (Return, Tab, the field left), not at each key, and
// the colours of one drag (on the colour field, the value bar) carry on the
// drag's first choice (continuesColorChoice). So is one finished size: a
// font dialog's size field gives its size when the entry ends, not "1" on the
// way to "14". What such a field holds before its entry ends is the user's
// alone, and Undo takes it back first (takeBackUnfinishedEntry).
//
// A panel shows the font the selection uses by its family's and style's own
// names: a font asked for by a generic name ("Sans Serif") is shown as the
// family and style the system gives for it, as the inspector shows it.
//
// The panels, and the other dialogs the program shares among its controls,
// are floating windows of the document window the user works in: they stand
// on it as the inspector panels do (standOnWindow), above every document
// window and below other programs' windows. Each opens beside that window the
// first time it shows (placePanelBesideWindow), not over the page being
// edited; from then on it comes back where it was left.
class FontAndColorPanels : public QObject
{
    Q_OBJECT
public:
    static FontAndColorPanels &shared();

    QFontDialog *fontPanel();
    QColorDialog *colorPanel();
    bool isFontPanelVisible() const;
    bool isColorPanelVisible() const;
    void toggleFontPanel();
    void toggleColorPanel();
    // Makes the colour panel the active window with its HTML field ready
    // for a colour typed over it: a pick begun from the keyboard goes on there.
    void giveColorPanelTheKeyboard();

    // Shown without being announced; none leaves the panel as it is.
    void showFont(const std::optional<QFont> &font);
    void showColor(const std::optional<QColor> &color);
    QFont selectedFont();
    QColor selectedColor();

    // While colorChosen is announced: the colour comes from the drag whose
    // first colour was announced before, and goes into the same step.
    bool continuesColorChoice() const { return m_continuesColorChoice; }

    void claimColorPanel(QObject *claimant) { m_colorClaimant = claimant; }
    void releaseColorPanel(QObject *claimant);
    bool isColorPanelClaimed() const { return !m_colorClaimant.isNull(); }

    // The window the dialogs stand on; one made later stands on it from the
    // start. A null window leaves them where they stand.
    void setDocumentWindow(QWidget *window);
    // Another dialog shared by the program's controls, to stand with the panels.
    void addSharedDialog(QWidget *dialog);
    // The panels and dialogs made so far.
    QList<QWidget *> sharedDialogs() const;
    bool isSharedDialog(const QWidget *window) const;

    // The entry under way in `field` (a colour typed in the HTML field, a
    // size in the size field), not yet given, taken back: the field shows the
    // panel's value again. False when the field has no such entry.
    bool takeBackUnfinishedEntry(QWidget &field);

Q_SIGNALS:
    void fontChosen();
    void colorChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FontAndColorPanels() = default;
    void announceColor();

    QPointer<QFontDialog> m_fontPanel;
    QPointer<QColorDialog> m_colorPanel;
    QPointer<QObject> m_colorClaimant;
    QList<QPointer<QWidget>> m_dialogs;
    QPointer<QWidget> m_documentWindow;
    void openBesideDocumentWindow(QWidget &dialog);

    // Set while a value is shown, so showing it is no choice.
    int m_showing = 0;
    // A mouse button is held in the colour panel, and the colours it
    // brought so far.
    bool m_dragging = false;
    int m_colorsOfDrag = 0;
    bool m_continuesColorChoice = false;
};
