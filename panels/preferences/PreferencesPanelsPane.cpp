#include "panels/preferences/PreferencesPanelsPane.h"

#include "model/ModelConstants.h"
#include "panels/BoundTextField.h"
#include "panels/preferences/PreferencesControls.h"
#include "platform/bindings/BoundValue.h"
#include "platform/strings/LocalizedString.h"

#include <QFormLayout>

namespace {

// The opacity of a faded inspector, in per cent of full.
QString formatFadeOpacity(const QVariant &value)
{
    return QString::number(qRound(value.toDouble() * 100)) + QLatin1Char('%');
}

std::optional<QVariant> parseFadeOpacity(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    bool isNumber = false;
    const double percent = digits.trimmed().toDouble(&isNumber);
    if (!isNumber || percent < 5 || percent > 100)
        return std::nullopt;
    return percent / 100;
}

} // namespace

PreferencesPanelsPane::PreferencesPanelsPane(QWidget *parent)
    : QWidget(parent)
{
    QFormLayout *form = newPreferencesForm(this);
    addPreferenceCheckBox(*form, "PrefsShowInspector", OVShowInspector);
    addPreferenceCheckBox(*form, "PrefsAutoSwitchInspector", OVAutoSwitchInspector);
    addPreferenceCheckBox(*form, "PrefsShowInspectorHelp", OVShowInspectorHelp);
    addPreferenceCheckBox(*form, "PrefsShowInspectorTitles", OVShowInspectorTitles);
    addPreferenceCheckBox(*form, "PrefsFadeInspectorsOverSheets", OVFadeInspectorsOverSheets);
    auto *opacity = new BoundTextField(bindPreference(OVFadeInspectorOpacity), formatFadeOpacity, parseFadeOpacity, this);
    opacity->setObjectName(OVFadeInspectorOpacity);
    form->addRow(ovString(QStringLiteral("PrefsFadeInspectorOpacity")), opacity);
}

PreferencesPanelsPane::~PreferencesPanelsPane() = default;
