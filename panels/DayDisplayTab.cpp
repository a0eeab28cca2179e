/*
 * Builds the controls for a grid part's look, binds them to keys of the target's styles, and keeps
 * the rest in step through three observations: buttons and lock with the target, slider rows with
 * the shape, the shared font dialog with the font. The observers are registered after the form is
 * filled, because their handlers work on its rows and on the buttons. The font takes a path of its
 * own: a plain button opens the dialog, its choices are written to m_fontValue, and changes of
 * that value go back to the dialog with signals blocked, so the two don't feed each other.
 */
#include "panels/DayDisplayTab.h"

#include "model/DisplayStyle.h"
#include "panels/GridPartLabel.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundFormats.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundSlider.h"
#include "panels/BoundTextField.h"
#include "panels/GridPartTarget.h"
#include "panels/SharedFontDialog.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const BindingOptions DayPercentOptions{.valueTransformerName = QStringLiteral("NormalizedPercentageVT")};

// Stores the shape as an int, the same form in which showShapeParameters() reads the key back.
QPair<QString, int> dayShapeChoice(const char *key, DisplayStyle::Shape shape)
{
    return {ovString(QLatin1String(key)), int(shape)};
}

// Takes an int rather than the enum so that showShapeParameters() can also pass its -1 for "no
// single shape", which yields false.
bool dayShapeHasCornerRadius(int shape)
{
    return shape == DisplayStyle::RoundedRectangleShape || shape == DisplayStyle::RoundedSquareShape;
}

} // namespace

DayDisplayTab::DayDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent)
    : QWidget(parent)
    , m_target(target)
{
    const KeyPathLink styles(&target.targetStyles());
    const auto bind = [styles](const QString &key, const BindingOptions &options = {}) {
        return bindValue(styles, QStringLiteral("selection.") + key, options);
    };
    const auto colorWell = [&](const char *key) {
        auto *well = new BoundColorWell(bind(QLatin1String(key)), activeDocument, true, this);
        well->setObjectName(QLatin1String(key));
        return well;
    };
    const auto checkBox = [&](const char *titleKey, const char *key) {
        auto *box = new BoundCheckBox(ovString(QLatin1String(titleKey)), bind(QLatin1String(key)), this);
        box->setObjectName(QLatin1String(key));
        return box;
    };
    // 0 to 100 of a 0-to-1 key; the tooltip reads the percentage.
    const auto percentSlider = [&](const char *key) {
        const QString name = QLatin1String(key);
        // The slider takes two bound values for the one key, and each is owned by its holder, so
        // bind() is called twice instead of sharing a result. The format string is looked up once,
        // when the slider is built, and kept in the callback.
        auto *slider = new BoundSlider(
            0, 100, bind(name, DayPercentOptions), bind(name, DayPercentOptions),
            [format = ovString(QStringLiteral("InfoPercentageFormatString"))](const QVariant &value) {
                return stringWithFormat(format, {value.toDouble()});
            },
            activeDocument, this);
        slider->setObjectName(name);
        slider->setOrientation(Qt::Horizontal);
        slider->setPageStep(10);
        return slider;
    };

    // A second value for the key the pop-up is bound to: the pop-up receives its own, and this one
    // stays with the tab so that it can be read and observed for the slider rows.
    m_shapeValue = bind(QStringLiteral("shape"));
    m_shape = new BoundPopUpButton(bind(QStringLiteral("shape")),
                                   {dayShapeChoice("InspectorFrameRectangle", DisplayStyle::RectangleShape),
                                    dayShapeChoice("InspectorFrameRoundedRectangle", DisplayStyle::RoundedRectangleShape),
                                    dayShapeChoice("InspectorFrameRoundedSquare", DisplayStyle::RoundedSquareShape),
                                    dayShapeChoice("InspectorFrameOval", DisplayStyle::EllipseShape),
                                    dayShapeChoice("InspectorFrameCircle", DisplayStyle::CircleShape),
                                    dayShapeChoice("InspectorFrameStar", DisplayStyle::StarShape),
                                    dayShapeChoice("InspectorFrameHeart", DisplayStyle::HeartShape),
                                    dayShapeChoice("InspectorFrameDiamond", DisplayStyle::DiamondShape)},
                                   this);
    m_shape->setObjectName(QStringLiteral("shape"));
    m_param1 = percentSlider("shapeParam1");
    m_param2 = percentSlider("shapeParam2");
    m_frame = colorWell("frameColor");
    m_frameThickness = new BoundTextField(bind(QStringLiteral("frameThickness"), {.valueTransformerName = QStringLiteral("UnitsVT")}),
                                          formatLength, parseNonNegativeLength, this);
    m_frameThickness->setObjectName(QStringLiteral("frameThickness"));
    m_text = colorWell("textColor");
    // No bound control stands behind the font, only a push button, so the tab holds the value
    // itself, reads it to fill the dialog and writes the dialog's choices to it.
    m_fontValue = bind(QStringLiteral("textFont"));
    m_font = new QPushButton(ovString(QStringLiteral("DayTextFontButton")), this);
    m_font->setObjectName(QStringLiteral("textFont"));
    connect(m_font, &QPushButton::clicked, this, &DayDisplayTab::showFontDialog);
    m_dayNumber = checkBox("DayNumberVisible", "dayNumberVisible");
    m_dayNumberAcross = percentSlider("dayNumberHorizPlacement");
    m_dayNumberDown = percentSlider("dayNumberVertPlacement");
    m_dayNumberWraps = checkBox("DayNumberCausesWrap", "dayNumberCausesWrap");
    m_lock = checkBox("DayStyleLocked", "locked");
    m_applyTo = new QPushButton(ovString(QStringLiteral("ApplyToCalendarButton")), this);
    m_applyFrom = new QPushButton(ovString(QStringLiteral("ApplyFromCalendarButton")), this);
    // Both buttons go through the m_target reference, so the target has to outlive this tab.
    connect(m_applyTo, &QPushButton::clicked, this, [this] { m_target.applyToEntireCalendar(); });
    connect(m_applyFrom, &QPushButton::clicked, this, [this] { m_target.applyFromCalendar(); });

    // Created without a parent; it gets its owner when it is added to the outer layout below.
    m_form = new QFormLayout;
    m_form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_form->addRow(ovString(QStringLiteral("DayShape")), m_shape);
    m_form->addRow(ovString(QStringLiteral("DayCornerRadius")), m_param1);
    m_form->addRow(ovString(QStringLiteral("DayStarDepth")), m_param2);
    m_form->addRow(ovString(QStringLiteral("DayFrameColor")), m_frame);
    m_form->addRow(ovString(QStringLiteral("DayFrameThickness")), m_frameThickness);
    m_form->addRow(ovString(QStringLiteral("DayTextColor")), m_text);
    m_form->addRow(ovString(QStringLiteral("DayTextFont")), m_font);
    m_form->addRow(QString(), m_dayNumber);
    m_form->addRow(ovString(QStringLiteral("DayNumberAcross")), m_dayNumberAcross);
    m_form->addRow(ovString(QStringLiteral("DayNumberDown")), m_dayNumberDown);
    m_form->addRow(QString(), m_dayNumberWraps);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_applyTo);
    buttons->addWidget(m_applyFrom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addWidget(new GridPartLabel(m_target, this));
    layout->addLayout(m_form);
    layout->addWidget(m_lock);
    layout->addLayout(buttons);
    // The observations are declared after the bound values in the class, so they are destroyed
    // first and no handler outlasts the value it reads. Keep that member order.
    m_watch = m_target.observe([this] { showPart(); });
    m_shapeWatch = m_shapeValue->observe([this] { showShapeParameters(); });
    m_fontWatch = m_fontValue->observe([this] { showFontInDialog(); });
    // Observers report later changes, so the first state is set here. The font handler needs no
    // such call: this tab has not taken the dialog yet, and it would return at once.
    showPart();
    showShapeParameters();
}

// Defined here because the header only forward-declares BoundValue, and destroying the unique_ptr
// members needs the complete type.
DayDisplayTab::~DayDisplayTab() = default;

// Runs at construction and whenever the target reports a change. Applying to the calendar needs a
// grid; applying from it needs a grid and the target's consent; the font button needs at least one
// target style to write to.
void DayDisplayTab::showPart()
{
    const bool anyGrid = !m_target.grids().isEmpty();
    // The lock is the selected days' own: a master or a page's style has none to keep.
    m_lock->setVisible(m_target.isLockEnabled());
    m_applyTo->setEnabled(anyGrid);
    m_applyFrom->setEnabled(anyGrid && m_target.canApplyFromCalendar());
    m_font->setEnabled(!m_target.targets().isEmpty());
}

// The parameters are what the one shape of every target reads: a corner
// radius, or a star's points and depth; none for other or mixed shapes.
void DayDisplayTab::showShapeParameters()
{
    // No value and a binding marker, as for mixed shapes, both become -1, so -1 has to stay
    // outside the values of DisplayStyle::Shape.
    const QVariant value = m_shapeValue->value();
    const int shape = value.isValid() && !isBindingMarker(value) ? value.toInt() : -1;
    const bool star = shape == DisplayStyle::StarShape;
    // A star shows both rows, a rounded rectangle only the first, an oval neither.
    m_form->setRowVisible(m_param1, star || dayShapeHasCornerRadius(shape));
    m_form->setRowVisible(m_param2, star);
    // The first slider serves two meanings, so its label changes with the shape. For shapes
    // without parameters the corner radius title is set too, but the row is hidden.
    if (auto *label = qobject_cast<QLabel *>(m_form->labelForField(m_param1)))
        label->setText(ovString(star ? QStringLiteral("DayStarPoints") : QStringLiteral("DayCornerRadius")));
}

// The shared dialog serves the control that opened it last; each font it
// shows goes to every target style as one step.
void DayDisplayTab::showFontDialog()
{
    QFontDialog *dialog = sharedFontDialog();
    // Null receiver and slot drop every listener of this signal, whichever control added it, and
    // so end that control's stored connection. This has to come before the font is set below, or
    // the previous control would receive this tab's font as a choice.
    disconnect(dialog, &QFontDialog::currentFontChanged, nullptr, nullptr);
    const QVariant current = m_fontValue->value();
    // When the value holds no single font, the dialog keeps the one it was showing.
    if (current.typeId() == QMetaType::QFont)
        dialog->setCurrentFont(current.value<QFont>());
    // Connected only after the current font is set, so opening the dialog writes nothing. With
    // this tab as context, the connection also ends when the tab is destroyed.
    m_fontDialogChoice = connect(dialog, &QFontDialog::currentFontChanged, this,
                                 [this](const QFont &font) { m_fontValue->setValue(QVariant::fromValue(font)); });
    dialog->show();
    dialog->raise();
}

void DayDisplayTab::showFontInDialog()
{
    const QVariant current = m_fontValue->value();
    // The connection tests false before the first opening and after another control has
    // disconnected it, so a tab that does not hold the dialog leaves it alone.
    if (!m_fontDialogChoice || current.typeId() != QMetaType::QFont)
        return;
    QFontDialog *dialog = sharedFontDialog();
    // A font picked in the dialog comes back here through the observation; it is already shown, so
    // there is nothing to do.
    if (dialog->currentFont() == current.value<QFont>())
        return;
    // Setting the font would otherwise emit currentFontChanged and write an undone or redone font
    // back as a new edit. The blocker lifts when the function returns.
    const QSignalBlocker quiet(dialog);
    dialog->setCurrentFont(current.value<QFont>());
}
