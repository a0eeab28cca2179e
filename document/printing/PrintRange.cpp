/*
 * Keeps the style and bounds of the print range, and fetches the layout through the callback
 * whenever it needs one, so limits follow the layout that is current at that moment. A null layout
 * counts as having no pages and being on page 0. Bounds from the options sheet and from the saved
 * settings go through the same setters, which clamp them and keep them in order.
 */
#include "document/printing/PrintRange.h"

#include "document/CalendarLayout.h"
#include "document/printing/PrintingConstants.h"
#include "platform/settings/UserSettings.h"

#include <algorithm>

PrintRange::PrintRange(std::function<CalendarLayout *()> currentLayout)
    : m_currentLayout(std::move(currentLayout))
{
}

const PrintOptions &PrintRange::state() const
{
    // Filled on first use, so constructing the range does not call the callback.
    if (!m_state) {
        const int page = currentPage();
        m_state = PrintOptions{PrintOptions::CurrentPage, page, page};
    }
    return *m_state;
}

PrintOptions &PrintRange::state()
{
    // The const overload returns a reference into the mutable m_state, so this one can share its
    // first-use set-up.
    return const_cast<PrintOptions &>(std::as_const(*this).state());
}

int PrintRange::pageCount() const
{
    const CalendarLayout *layout = m_currentLayout();
    return layout ? layout->layoutPageCount() : 0;
}

int PrintRange::currentPage() const
{
    const CalendarLayout *layout = m_currentLayout();
    return layout ? layout->currentPage() : 0;
}

int PrintRange::boundedPage(int page) const
{
    // Without pages the upper limit stays 0, as std::clamp needs a high bound no lower than the
    // low one.
    return std::clamp(page, 0, std::max(pageCount() - 1, 0));
}

void PrintRange::setPrintRangeStyle(int style)
{
    PrintOptions &range = state();
    range.style = style;
    if (style == PrintOptions::CurrentPage) {
        range.start = range.end = boundedPage(currentPage());
    } else if (style == PrintOptions::AllPages) {
        range.start = 0;
        range.end = std::max(pageCount() - 1, 0);
    }
}

void PrintRange::setPrintRangeStart(int start)
{
    PrintOptions &range = state();
    range.start = boundedPage(start);
    // In a ten-page layout with the range 2 to 4, a start of 6 moves the end to 6 too.
    range.end = std::max(range.end, range.start);
}

void PrintRange::setPrintRangeEnd(int end)
{
    PrintOptions &range = state();
    range.end = boundedPage(end);
    range.start = std::min(range.start, range.end);
}

QStringList PrintRange::printPageRangeIntervalNames() const
{
    const CalendarLayout *layout = m_currentLayout();
    return layout ? layout->intervalNames() : QStringList();
}

void PrintRange::setOptions(const PrintOptions &options)
{
    setPrintRangeStyle(options.style);
    if (options.style == PrintOptions::FromTo) {
        // The end is set last, so it wins when the two cross: 5 to 3 becomes 3 to 3.
        setPrintRangeStart(options.start);
        setPrintRangeEnd(options.end);
    }
}

void PrintRange::loadPrintSettings()
{
    const QVariantMap saved = UserSettings::standard().dictionaryForKey(printAccessoryPanelSettings);
    const auto number = [&saved](const QString &key) -> std::optional<int> {
        const QVariant value = saved.value(key);
        bool ok = false;
        const int number = value.toInt(&ok);
        // Text is refused even where toInt could read it as a number, such as "3".
        return value.typeId() != QMetaType::QString && ok ? std::optional<int>(number) : std::nullopt;
    };
    // Stored directly, so the bounds are not reset before the saved ones are read; the last step
    // applies the style in full.
    if (const auto style = number(::printRangeStyle))
        state().style = *style;
    if (const auto start = number(::printRangeStart))
        setPrintRangeStart(*start);
    if (const auto end = number(::printRangeEnd))
        setPrintRangeEnd(*end);
    setPrintRangeStyle(printRangeStyle());
}

void PrintRange::savePrintSettings() const
{
    const QVariantMap settings{{::printRangeStyle, printRangeStyle()},
                               {::printRangeStart, printRangeStart()},
                               {::printRangeEnd, printRangeEnd()}};
    UserSettings::standard().setObject(settings, printAccessoryPanelSettings);
}
