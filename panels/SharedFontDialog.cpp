/*
 * Creates the dialog on first call and hands the same one out afterwards.
 */
#include "panels/SharedFontDialog.h"

#include "widgets/fontcolor/FontAndColorPanels.h"

#include <QFontDialog>
#include <QPointer>

QFontDialog *sharedFontDialog()
{
    // The pointer turns null if the dialog is destroyed, and the next call then makes another.
    static QPointer<QFontDialog> dialog;
    if (!dialog) {
        dialog = new QFontDialog;
        dialog->setObjectName(QStringLiteral("sharedFontDialog"));
        dialog->setOption(QFontDialog::NoButtons);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        FontAndColorPanels::shared().addSharedDialog(dialog);
    }
    return dialog;
}
