/*
 * Lays out the settings for new events as rows of one form. The font row pairs a read-only field
 * with a button that calls the field's selectEventFont(); the field opens the dialog and stores
 * the choice, so the pane handles no font itself.
 */
#include "panels/preferences/PreferencesEventPane.h"

#include "model/ModelConstants.h"
#include "panels/preferences/DefaultEventFontField.h"
#include "panels/preferences/PreferencesControls.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

PreferencesEventPane::PreferencesEventPane(QWidget *parent)
    : QWidget(parent)
    , m_font(new DefaultEventFontField(this))
{
    QFormLayout *form = newPreferencesForm(this);
    auto *select = new QPushButton(ovString(QStringLiteral("PrefsSelectFont")), this);
    select->setObjectName(QStringLiteral("selectEventFont"));
    connect(select, &QPushButton::clicked, m_font, &DefaultEventFontField::selectEventFont);
    auto *fontRow = new QHBoxLayout;
    // The stretch gives the field the spare width, while the button stays at its natural size.
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(select);
    form->addRow(ovString(QStringLiteral("PrefsEventFont")), fontRow);
    addPreferenceColorWell(*form, "PrefsEventFontColor", OVDefaultEventFontColor, m_noDocument);
    addPreferenceColorWell(*form, "PrefsNewEventsColor", OVNewEventsColor, m_noDocument);
    addPreferenceCheckBox(*form, "PrefsNewEventsUseGradient", OVNewEventsUseGradient);
    // The numbers are the values of the setting, so they must stay with their titles if the
    // choices are reordered.
    addPreferencePopUp(*form, "PrefsNewEventType", OVNewEventType, {{"PrefsNewEventTimed", 0}, {"PrefsNewEventAllDay", 1}});
}

PreferencesEventPane::~PreferencesEventPane() = default;
