/*
 * Lays out checkable buttons in a grid and translates between their checked states and a list of
 * values. The buttons and values are two lists filled together, so an index in one fits the other.
 */
#include "panels/RecurrenceButtonMatrix.h"

#include <QGridLayout>
#include <QToolButton>

RecurrenceButtonMatrix::RecurrenceButtonMatrix(const QList<QPair<QString, int>> &cells, int columns, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int index = 0; index < cells.size(); ++index) {
        auto *button = new QToolButton(this);
        button->setText(cells[index].first);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::toggled, this, &RecurrenceButtonMatrix::toggled);
        // Row by row: with 7 columns, index 9 lands in row 1, column 2. `columns` must not be 0.
        grid->addWidget(button, index / columns, index % columns);
        m_buttons.append(button);
        m_values.append(cells[index].second);
    }
}

QList<int> RecurrenceButtonMatrix::onValues() const
{
    QList<int> values;
    for (qsizetype index = 0; index < m_buttons.size(); ++index)
        if (m_buttons[index]->isChecked())
            values.append(m_values[index]);
    return values;
}

void RecurrenceButtonMatrix::setOnValues(const QList<int> &values)
{
    // A button signals only when its state changes, so one call may emit toggled several times or
    // not at all.
    for (qsizetype index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setChecked(values.contains(m_values[index]));
}

QAbstractButton *RecurrenceButtonMatrix::button(int value) const
{
    const qsizetype index = m_values.indexOf(value);
    // Null for a value without a button.
    return index < 0 ? nullptr : m_buttons[index];
}
