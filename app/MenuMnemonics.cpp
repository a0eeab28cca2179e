/*
 * Adds missing mnemonics to a menu's titles in two passes. The first collects the letters already
 * marked, so that a mnemonic set by hand is not given to another item; the second marks the
 * remaining titles in menu order. Titles that have a mnemonic are left alone, so assign can be run
 * again on the same menu.
 */
#include "app/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

// The letter after a lone '&'; none without one ("&&" is a plain '&').
QChar mnemonicOf(const QString &title)
{
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != QLatin1Char('&'))
            continue;
        if (title[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return title[i + 1].toLower();
    }
    return {};
}

qsizetype chooseMnemonic(const QString &title, const QSet<QChar> &taken)
{
    const auto free = [&](qsizetype i) { return title[i].isLetterOrNumber() && !taken.contains(title[i].toLower()); };
    // With "s" taken, "Save As" gets its "A" here, at index 5, and becomes "Save &As". Letters
    // inside words are tried only after this loop finds none.
    for (qsizetype i = 0; i < title.size(); ++i)
        if ((i == 0 || title[i - 1].isSpace()) && free(i))
            return i;
    for (qsizetype i = 0; i < title.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

} // namespace

void MenuMnemonics::assign(QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    QSet<QChar> taken;
    for (const QAction *action : actions)
        if (const QChar letter = mnemonicOf(action->text()); !letter.isNull())
            taken.insert(letter);
    for (QAction *action : actions) {
        const QString title = action->text();
        if (action->isSeparator() || title.isEmpty() || !mnemonicOf(title).isNull())
            continue;
        const qsizetype at = chooseMnemonic(title, taken);
        // Every letter and digit is taken, so the title stays unmarked.
        if (at < 0)
            continue;
        taken.insert(title[at].toLower());
        // A title keeps a plain '&' as "&&", which is no letter to mark.
        action->setText(QString(title).insert(at, QLatin1Char('&')));
    }
}
