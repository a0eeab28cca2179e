/*
 * Shows the default event font as read-only text and changes it through the shared font dialog.
 * The text is a setting of its own: changeFont() stores the font and then the name, and the change
 * signal for the name updates the field, which therefore also follows changes made elsewhere.
 */
#include "panels/preferences/DefaultEventFontField.h"

#include "model/ModelConstants.h"
#include "panels/SharedFontDialog.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/StringFormat.h"

#include <QFontDialog>
#include <QFontInfo>

DefaultEventFontField::DefaultEventFontField(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(OVDefaultEventFont);
    setReadOnly(true);
    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == OVDefaultEventFontDisplayName)
            showSetting();
    });
    showSetting();
}

DefaultEventFontField::~DefaultEventFontField() = default;

void DefaultEventFontField::showSetting()
{
    setText(UserSettings::standard().stringForKey(OVDefaultEventFontDisplayName));
}

QString DefaultEventFontField::displayNameForFont(const QFont &font)
{
    // Names the family actually matched, not the one requested, and rounds the size: 11.8 points
    // reads as 12.
    return stringWithFormat(QStringLiteral("%@ %.0f"), {QFontInfo(font).family(), font.pointSizeF()});
}

void DefaultEventFontField::selectEventFont()
{
    setFocus(Qt::OtherFocusReason);
    QFontDialog *dialog = sharedFontDialog();
    // The dialog serves whichever control opened it last.
    disconnect(dialog, &QFontDialog::currentFontChanged, nullptr, nullptr);
    if (const std::optional<QFont> font = UserSettings::standard().fontForKey(OVDefaultEventFont)) {
        // The dialog lists real families, not the alias the font may name.
        QFont shown = *font;
        shown.setFamily(QFontInfo(*font).family());
        shown.setStyleName(QFontInfo(*font).styleName());
        // Set between the disconnect and the connect, so showing the stored font does not write it
        // back through changeFont().
        dialog->setCurrentFont(shown);
    }
    connect(dialog, &QFontDialog::currentFontChanged, this, &DefaultEventFontField::changeFont);
    dialog->show();
    dialog->raise();
}

void DefaultEventFontField::changeFont(const QFont &font)
{
    UserSettings &settings = UserSettings::standard();
    settings.setFont(font, OVDefaultEventFont);
    // Stored after the font, since showSetting() reacts to this key alone.
    settings.setObject(displayNameForFont(font), OVDefaultEventFontDisplayName);
}
