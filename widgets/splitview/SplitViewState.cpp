/*
 * Keeps the lengths and hidden marks of a view's panes as a line of text. save and restore
 * exchange that text with the user settings under a key made of autosave name and orientation, and
 * pass on to nested views on request. The array functions hold the same text for a whole tree
 * without using the settings. stringWithSavedState and setStateFromString define the format and
 * must stay in step.
 */
#include "widgets/splitview/SplitViewState.h"

#include "platform/settings/UserSettings.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/WidgetsLogging.h"

#include <cmath>
#include <optional>

namespace {

// One parsed entry. A value of zero or below means collapsed, its magnitude being the length to
// remember.
struct PaneState
{
    double value;
    bool hidden;
};

constexpr double LargestSavedSize = YMSplitSubview::DefaultMaxDimension;

// Takes off a trailing hidden mark, then requires a finite number of at most LargestSavedSize
// either way. chop(1) relies on the mark being a single character.
std::optional<PaneState> parsedPart(QString part)
{
    const bool hidden = part.endsWith(YMSplitViewHorizontalMark);
    if (hidden)
        part.chop(1);
    bool ok = false;
    const double value = part.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > LargestSavedSize)
        return std::nullopt;
    return PaneState{value, hidden};
}

} // namespace

SplitViewState::SplitViewState(YMSplitView &view)
    : m_view(view)
{
}

QString SplitViewState::defaultsKeyForName(const QString &name, bool isHorizontal)
{
    // The three-argument form of arg replaces all places at once, so a percent sign in the name is
    // not taken for a placeholder.
    return QStringLiteral("%1 %2 %3")
        .arg(YMSplitViewClassName, name, isHorizontal ? YMSplitViewHorizontalMark : YMSplitViewVerticalMark);
}

// Both orientations go, since the view may have saved under each of them.
void SplitViewState::removeStateUsingName(const QString &name)
{
    if (name.isEmpty())
        return;
    UserSettings::standard().removeObjectForKey(defaultsKeyForName(name, true));
    UserSettings::standard().removeObjectForKey(defaultsKeyForName(name, false));
}

// The count comes first, then one value per pane: an expanded pane of 150 with fraction 0.25 and a
// collapsed one of 80 give "2 150.25 -80". %g keeps six significant digits, so 1234.567 is saved
// as 1234.57.
QString SplitViewState::stringWithSavedState(const YMSplitView &view)
{
    const QList<YMSplitSubview *> panes = view.allSubviews();
    QString state = QString::number(panes.size());
    for (const YMSplitSubview *pane : panes) {
        const double value = pane->isCollapsed() ? -pane->dimension() : pane->dimension() + pane->fraction();
        state += QString::asprintf(" %g", value);
        if (pane->isHidden())
            state += YMSplitViewHorizontalMark;
    }
    return state;
}

// The view's own text comes first, then one entry per pane: an array for a split view, an invalid
// variant for a plain pane. Pane i is thus always at index i + 1.
QVariantList SplitViewState::arrayWithStates(const YMSplitView &view)
{
    QVariantList states{stringWithSavedState(view)};
    for (YMSplitSubview *pane : view.allSubviews()) {
        const YMSplitView *nested = pane->asSplitView();
        states.append(nested ? QVariant(arrayWithStates(*nested)) : QVariant());
    }
    return states;
}

QList<YMSplitView *> SplitViewState::nestedViews() const
{
    QList<YMSplitView *> nested;
    for (YMSplitSubview *pane : m_view.allSubviews()) {
        if (YMSplitView *view = pane->asSplitView())
            nested.append(view);
    }
    return nested;
}

void SplitViewState::setAutosaveName(const QString &name, SplitRecursion recursion)
{
    const QString newName = name.isNull() ? QStringLiteral("") : name;
    // The same name again keeps what the user left under it.
    if (newName != m_view.m_autosaveName)
        removeStateUsingName(m_view.m_autosaveName);
    m_view.m_autosaveName = newName;
    if (recursion == SplitRecursion::ThisView)
        return;
    const QList<YMSplitSubview *> panes = m_view.allSubviews();
    for (int index = 0; index < panes.size(); ++index) {
        if (YMSplitView *nested = panes.at(index)->asSplitView()) {
            // The index counts all panes, not just split views: below "Main" the second pane is
            // named "Main[1]", and its first "Main[1][0]". Moving a pane therefore changes the
            // name its state is kept under.
            const QString nestedName =
                newName.isEmpty() ? QStringLiteral("") : newName + QStringLiteral("[%1]").arg(index);
            nested->setAutosaveName(nestedName, SplitRecursion::Nested);
        }
    }
}

// True means that this view's state is in the settings, even if nothing had to be written. When
// this view cannot save, nested ones are not asked either.
bool SplitViewState::save(SplitRecursion recursion)
{
    if (!m_view.m_canSaveState || m_view.m_isDragging || m_view.m_autosaveName.isEmpty())
        return false;
    const QString key = defaultsKeyForName(m_view.m_autosaveName, m_view.isHorizontal());
    const QString state = stringWithSavedState(m_view);
    UserSettings &settings = UserSettings::standard();
    // Layouts save often, so an unchanged text is not written again.
    if (settings.userObjectForKey(key) != QVariant(state))
        settings.setObject(state, key);
    if (recursion == SplitRecursion::Nested) {
        for (YMSplitView *nested : nestedViews())
            nested->saveState(SplitRecursion::Nested);
    }
    return true;
}

// The result speaks for this view alone; nested views are restored whatever came of it.
bool SplitViewState::restore(SplitRecursion recursion)
{
    bool applied = false;
    if (!m_view.m_autosaveName.isEmpty()) {
        const QString key = defaultsKeyForName(m_view.m_autosaveName, m_view.isHorizontal());
        applied = setStateFromString(UserSettings::standard().stringForKey(key));
    }
    if (recursion == SplitRecursion::Nested) {
        for (YMSplitView *nested : nestedViews())
            nested->restoreState(SplitRecursion::Nested);
    }
    // Set last, and also when nothing was found. Before a first restore, save is thereby held back
    // and cannot replace the stored text with the initial sizes.
    m_view.m_canSaveState = true;
    return applied;
}

bool SplitViewState::setStateFromString(const QString &state)
{
    if (state.isEmpty())
        return false;
    const QStringList parts = state.split(QLatin1Char(' '));
    const QList<YMSplitSubview *> panes = m_view.allSubviews();
    bool countOk = false;
    const int count = parts.first().toInt(&countOk);
    // The count must agree with both the panes and the entries, so a state saved for another set
    // of panes is turned down.
    if (parts.size() < 2 || !countOk || count != panes.size() || parts.size() - 1 != count)
        return false;
    // Every entry is parsed before a pane is touched, so a bad one leaves the view as it was.
    QList<PaneState> states;
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const std::optional<PaneState> paneState = parsedPart(parts.at(index));
        if (!paneState) {
            qCWarning(widgetsLog) << "SplitViewState::setStateFromString: refused saved state" << state;
            return false;
        }
        states.append(*paneState);
    }
    const QRect bounds(QPoint(0, 0), m_view.size());
    for (qsizetype index = 0; index < panes.size(); ++index) {
        YMSplitSubview *pane = panes.at(index);
        double value = states.at(index).value;
        const bool collapsed = value <= 0.0;
        if (collapsed)
            value = -value;
        // 150.75 becomes size 150 with fraction 0.75. For -80 the pane is first given its length
        // of 80 and only then collapsed.
        const double size = std::floor(value);
        pane->setFrameWithFraction(pane->withDimension(bounds, int(size)), value - size, FrameNotice::Silent);
        if (collapsed)
            pane->collapseAtOnce();
        pane->setHiddenQuietly(states.at(index).hidden);
    }
    // The saved lengths may come from a view of another size; the next layout fits them to this
    // one.
    m_view.setMustAdjust();
    return true;
}

// The outer shape and this view's text are checked first, then the nested entries one by one.
// False can therefore come after this view and earlier nested ones have taken their states.
bool SplitViewState::setStatesFromArray(const QVariantList &states)
{
    const QList<YMSplitSubview *> panes = m_view.allSubviews();
    if (states.size() != panes.size() + 1 || states.first().typeId() != QMetaType::QString ||
        !setStateFromString(states.first().toString()))
        return false;
    for (qsizetype index = 0; index < panes.size(); ++index) {
        const QVariant &entry = states.at(index + 1);
        const bool isArray = entry.typeId() == QMetaType::QVariantList;
        YMSplitView *nested = panes.at(index)->asSplitView();
        // An array must stand exactly where a split view is; either one without the other ends the
        // reading.
        if (isArray != (nested != nullptr))
            return false;
        if (nested && !nested->setStatesFromArray(entry.toList()))
            return false;
    }
    return true;
}
