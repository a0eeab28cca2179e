/*
 * Turns any text into a single file name component, going through it by code points and returning
 * the fallback, unchanged, when nothing usable remains.
 */
#include "platform/files/SafeFileName.h"

#include <QList>

namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

int utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

QString safeFileNameComponent(const QString &name, const QString &fallback)
{
    QString cleaned;
    cleaned.reserve(name.size());
    int bytes = 0;
    for (const char32_t c : name.toUcs4()) {
        // toUcs4() gives 0xFFFD for an unpaired surrogate, so those go too.
        if (isControl(c) || c == 0xFFFD)
            continue;
        const char32_t kept = (c == U'/' || c == U'\\') ? U'_' : c;
        // Leading dots would make "..", "." or a hidden file.
        if (kept == U'.' && cleaned.trimmed().isEmpty()) {
            cleaned.clear();
            continue;
        }
        bytes += utf8Length(kept);
        // Stops before the code point that would pass the limit, so no UTF-8 sequence is cut in
        // two.
        if (bytes > SafeFileNameMaxBytes)
            break;
        cleaned.append(QString::fromUcs4(&kept, 1));
    }
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? fallback : cleaned;
}
