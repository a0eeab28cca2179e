#include "panels/PanelLayouts.h"

#include <QFormLayout>

QFormLayout *makePanelForm(QWidget *tab)
{
    auto *form = new QFormLayout(tab);
    form->setContentsMargins(12, 12, 12, 4);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return form;
}
