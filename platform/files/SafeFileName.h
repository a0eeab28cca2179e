#pragma once

#include <QString>

// The longest name the cleaner answers, in UTF-8 bytes: below the 255 of the
// common file systems, with room for a number and an extension added later.
inline constexpr int SafeFileNameMaxBytes = 200;

// A name that came from outside (a pasted dictionary, a template, an import)
// made into exactly one file-name component that cannot leave its folder: path
// separators become "_", control characters go, leading dots and surrounding
// blanks go (so neither "." nor ".." nor a hidden file is possible), and the
// length is bounded without splitting a character. A name with nothing left
// becomes `fallback`, which must itself be safe.
QString safeFileNameComponent(const QString &name, const QString &fallback);
