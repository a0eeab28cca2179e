#include "panels/RecurrenceButtonMatrix.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

RecurrenceButtonMatrix::RecurrenceButtonMatrix(const QList<QPair<QString, int>> &cells, int columns, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(false);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int index = 0; index < cells.size(); ++index) {
        auto *button = new QToolButton(this);
        button->setText(cells[index].first);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_group->addButton(button, cells[index].second);
        grid->addWidget(button, index / columns, index % columns);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this] { Q_EMIT toggled(); });
}

QList<int> RecurrenceButtonMatrix::onValues() const
{
    QList<int> values;
    for (QAbstractButton *button : m_group->buttons())
        if (button->isChecked())
            values.append(m_group->id(button));
    return values;
}

void RecurrenceButtonMatrix::setOnValues(const QList<int> &values)
{
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(values.contains(m_group->id(button)));
}

QAbstractButton *RecurrenceButtonMatrix::button(int value) const
{
    return m_group->button(value);
}
