#include "panels/GridPartLabel.h"

#include "panels/GridPartTarget.h"
#include "platform/strings/LocalizedString.h"

GridPartLabel::GridPartLabel(GridPartTarget &target, QWidget *parent)
    : QLabel(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("gridPartEdited"));
    // A month's name can make the part long: it wraps rather than being cut.
    setWordWrap(true);
    m_watch = m_target.observe([this] { showPart(); });
    showPart();
}

GridPartLabel::~GridPartLabel() = default;

void GridPartLabel::showPart()
{
    setText(ovString(QStringLiteral("DayPaneEditing")).replace(QStringLiteral("%@"), m_target.partTitle(m_target.part())));
}
