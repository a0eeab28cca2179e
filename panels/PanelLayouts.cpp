/*
 * Sets up the form for a panel's tab and ties a row's visibility to a fill pop-up.
 */
#include "panels/PanelLayouts.h"

#include <QComboBox>
#include <QFormLayout>

QFormLayout *makePanelForm(QWidget *tab)
{
    auto *form = new QFormLayout(tab);
    form->setContentsMargins(12, 12, 12, 4);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return form;
}

void showRowWhileFillIsGradient(QFormLayout &form, QWidget *field, const QComboBox &fill, int gradient)
{
    const auto show = [&form, field, &fill, gradient] {
        form.setRowVisible(field, fill.currentIndex() < 0 || fill.currentData().toInt() == gradient);
    };
    // With `field` as context the connection ends when it is destroyed; the captured form must
    // live as long.
    QObject::connect(&fill, &QComboBox::currentIndexChanged, field, show);
    show();
}
