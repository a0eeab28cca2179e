/*
 * Builds form rows whose controls are bound to user settings by key path. The add functions create
 * the binding, hand it to a new control, name the control after the key and append it with its
 * localized text. The form must already be installed on a widget, because form.parentWidget()
 * becomes the parent of the control.
 */
#include "panels/preferences/PreferencesControls.h"

#include "panels/BoundCheckBox.h"
#include "panels/BoundColorWell.h"
#include "panels/BoundPopUpButton.h"
#include "panels/preferences/ArchivedColorTransformer.h"
#include "platform/bindings/BoundValue.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/UserSettingsController.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>
#include <QWidget>

std::unique_ptr<BoundValue> bindPreference(const QString &key)
{
    return bindValue(KeyPathLink(&UserSettingsController::shared()), QStringLiteral("values.") + key);
}

BoundCheckBox *addPreferenceCheckBox(QFormLayout &form, const char *titleKey, const QString &key)
{
    auto *box = new BoundCheckBox(ovString(QLatin1String(titleKey)), bindPreference(key), form.parentWidget());
    box->setObjectName(key);
    // The check box carries its own title, so the label column stays empty.
    form.addRow(QString(), box);
    return box;
}

BoundPopUpButton *addPreferencePopUp(QFormLayout &form, const char *labelKey, const QString &key,
                                     const QList<QPair<const char *, int>> &choices)
{
    QList<QPair<QString, int>> items;
    for (const auto &[titleKey, value] : choices)
        items.append({ovString(QLatin1String(titleKey)), value});
    auto *popUp = new BoundPopUpButton(bindPreference(key), items, form.parentWidget());
    popUp->setObjectName(key);
    form.addRow(ovString(QLatin1String(labelKey)), popUp);
    return popUp;
}

BoundColorWell *addPreferenceColorWell(QFormLayout &form, const char *labelKey, const QString &key,
                                       PanelActiveDocumentController &noDocument)
{
    // The binding below refers to the transformer by name, so it is registered first; this runs
    // again for each colour well added.
    ArchivedColorTransformer::registerShared();
    auto *well = new BoundColorWell(
        bindValue(KeyPathLink(&UserSettingsController::shared()), QStringLiteral("values.") + key,
                  {.valueTransformerName = ArchivedColorTransformer::name()}),
        noDocument, false, form.parentWidget());
    well->setObjectName(key);
    form.addRow(ovString(QLatin1String(labelKey)), well);
    return well;
}

QFormLayout *newPreferencesForm(QWidget *pane)
{
    // Passing the pane installs the form as its layout, so the pane must not have a layout yet.
    auto *form = new QFormLayout(pane);
    form->setContentsMargins(20, 16, 20, 16);
    // Keeps the pane from being made smaller than its rows need.
    form->setSizeConstraint(QLayout::SetMinimumSize);
    return form;
}
