#pragma once

#include "platform/archive/AttributedStringArchives.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <memory>

class QCoreApplication;

// Styled titles decoded from their archived bytes, shared by every event
// whose title has the same bytes: a calendar's events share a few dozen
// titles ("Lunch", each holiday), and decoding one is most of what showing
// an event costs the first time. A title holding an attachment is decoded
// for its event alone, as an attachment can change behind its pointer. Keeps
// a few hundred titles; one per thread.
class DecodedTitles
{
public:
    static DecodedTitles &forThisThread();

    // Null when the bytes are no archived styled text.
    std::shared_ptr<const AttributedString> decode(const QByteArray &archive);

private:
    // The titles hold fonts: they go with the application, while its fonts
    // still stand.
    void clearWithTheApplication();

    QHash<QByteArray, std::shared_ptr<const AttributedString>> m_titles;
    // Reads most titles, learning from those the general reader decodes.
    AttributedStringArchives m_archives;
    QPointer<QCoreApplication> m_clearedWith;
};
