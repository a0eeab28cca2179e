/*
 * Builds a window-modal dialog that asks for a template's name and category. Each edit of the name
 * is filtered, and when characters were dropped the shortened text goes back into the field with a
 * beep and a signal. The category list can be refilled without losing what the user entered.
 */
#include "document/templates/SaveTemplateSheet.h"

#include "document/templates/TemplateConstants.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The characters Windows does not allow in file names, path separators included.
const QString IllegalPathCharacters = QStringLiteral("\\/:*?\"<>|");

} // namespace

SaveTemplateSheet::SaveTemplateSheet(QWidget *window)
    : QDialog(window)
    , m_templateNameField(new QLineEdit(this))
    , m_categoryComboBox(new QComboBox(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ovString(QStringLiteral("CreateTemplateString")));
    m_categoryComboBox->setEditable(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited reports the user's edits but not setText, so a name set from code does not pass
    // through the filter.
    connect(m_templateNameField, &QLineEdit::textEdited, this, &SaveTemplateSheet::controlTextDidChange);
    auto *form = new QFormLayout(this);
    form->addRow(ovString(QStringLiteral("TemplateNameLabel")), m_templateNameField);
    form->addRow(ovString(QStringLiteral("TemplateCategoryLabel")), m_categoryComboBox);
    form->addRow(buttons);
}

void SaveTemplateSheet::setCategories(const QStringList &categories)
{
    // Clearing drops the entered text, and adding to an empty box selects the first item, so the
    // text is kept here and put back afterwards.
    const QString current = m_categoryComboBox->currentText();
    m_categoryComboBox->clear();
    m_categoryComboBox->addItems(categories);
    m_categoryComboBox->setCurrentText(current);
    m_categoryComboBox->setMaxVisibleItems(categories.isEmpty() || categories.size() > VisibleCategories
                                               ? VisibleCategories
                                               : int(categories.size()));
}

// `removed` is written on every call and must not be null. Comparing lengths is enough, since
// characters are taken out but not replaced.
QString SaveTemplateSheet::legalTemplateName(const QString &text, bool *removed)
{
    QString name = text;
    // Only dots at the front go: "..my.name" becomes "my.name".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name.removeIf([](QChar c) { return IllegalPathCharacters.contains(c); });
    *removed = name.size() != text.size();
    return name;
}

void SaveTemplateSheet::controlTextDidChange(const QString &text)
{
    bool removed = false;
    const QString legal = legalTemplateName(text, &removed);
    if (!removed)
        return;
    // Keeps the field from announcing the corrected text as one more change.
    const QSignalBlocker blocker(m_templateNameField);
    m_templateNameField->setText(legal);
    QApplication::beep();
    Q_EMIT beeped();
}
