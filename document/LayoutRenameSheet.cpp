#include "document/LayoutRenameSheet.h"

#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

LayoutRenameSheet::LayoutRenameSheet(QWidget *window)
    : QDialog(window)
    , m_nameTextField(new QLineEdit(this))
{
    setWindowTitle(localizedString(QStringLiteral("RenameLayoutString"), OVStringsTable));
    setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    auto *form = new QFormLayout(this);
    form->addRow(localizedString(QStringLiteral("RenameLayoutPrompt"), OVStringsTable), m_nameTextField);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
