/*
 * Fills a form with three check boxes and a colour well, in the order of the calls. The add
 * functions bind each to its setting, so the pane has no loading or saving code of its own.
 */
#include "panels/preferences/PreferencesElementPane.h"

#include "model/ModelConstants.h"
#include "panels/preferences/PreferencesControls.h"

#include <QFormLayout>

PreferencesElementPane::PreferencesElementPane(QWidget *parent)
    : QWidget(parent)
{
    QFormLayout *form = newPreferencesForm(this);
    addPreferenceCheckBox(*form, "PrefsLockNewElementsFromTemplate", OVLockNewElementsFromTemplate);
    addPreferenceCheckBox(*form, "PrefsMoveOnAllPages", MoveItemsForwardBackwardOnAllIntervalPages);
    addPreferenceCheckBox(*form, "PrefsPictureShowOpenPanel", OVPictureShowOpenPanel);
    addPreferenceColorWell(*form, "PrefsBackstopColor", OVBackstopColor, m_noDocument);
}

PreferencesElementPane::~PreferencesElementPane() = default;
