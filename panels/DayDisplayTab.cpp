#include "panels/DayDisplayTab.h"

#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/GridPartTarget.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DayDisplayTab::DayDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent)
    : QWidget(parent)
    , m_target(target)
{
    const KeyPathLink styles(&target.targetStyles());
    const auto bind = [styles](const char *key) {
        return bindValue(styles, QStringLiteral("selection.") + QLatin1String(key));
    };
    const auto colorWell = [&](const char *key) {
        auto *well = new BoundColorWell(bind(key), activeDocument, true, this);
        well->setObjectName(QLatin1String(key));
        return well;
    };
    m_fill = colorWell("fillColor");
    m_frame = colorWell("frameColor");
    m_text = colorWell("textColor");
    m_dayNumber = new BoundCheckBox(ovString(QStringLiteral("DayNumberVisible")), bind("dayNumberVisible"), this);
    m_lock = new BoundCheckBox(ovString(QStringLiteral("DayStyleLocked")), bind("locked"), this);
    m_lock->setObjectName(QStringLiteral("locked"));
    m_applyTo = new QPushButton(ovString(QStringLiteral("ApplyToCalendarButton")), this);
    m_applyFrom = new QPushButton(ovString(QStringLiteral("ApplyFromCalendarButton")), this);
    connect(m_applyTo, &QPushButton::clicked, this, [this] { m_target.applyToEntireCalendar(); });
    connect(m_applyFrom, &QPushButton::clicked, this, [this] { m_target.applyFromCalendar(); });

    auto *form = new QFormLayout;
    form->addRow(ovString(QStringLiteral("DayFillColor")), m_fill);
    form->addRow(ovString(QStringLiteral("DayFrameColor")), m_frame);
    form->addRow(ovString(QStringLiteral("DayTextColor")), m_text);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_applyTo);
    buttons->addWidget(m_applyFrom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addLayout(form);
    layout->addWidget(m_dayNumber);
    layout->addWidget(m_lock);
    layout->addLayout(buttons);
    m_watch = m_target.observe([this] { showPart(); });
    showPart();
}

DayDisplayTab::~DayDisplayTab() = default;

void DayDisplayTab::showPart()
{
    const bool anyGrid = !m_target.grids().isEmpty();
    // The lock is the selected days' own: a master or a page's style has none to keep.
    m_lock->setVisible(m_target.isLockEnabled());
    m_applyTo->setEnabled(anyGrid);
    m_applyFrom->setEnabled(anyGrid && m_target.canApplyFromCalendar());
}
