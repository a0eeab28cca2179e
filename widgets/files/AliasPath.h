#pragma once

#include <QString>

// Alias files are symbolic links here. A picture the user adds may be one,
// and what the document keeps is the picture it stands for.

enum class AliasResolution {
    NotAnAlias, // no link, or no such path: the path is answered as given
    Resolved, // a link (or a chain of links) to an existing file or folder
    Broken, // a link whose chain ends nowhere or loops
};

struct ResolvedAliasPath
{
    QString path; // the target, absolute; the path as given when not resolved
    AliasResolution resolution = AliasResolution::NotAnAlias;
    // For a broken link: the last target its chain named (a missing path,
    // or a link still when the chain loops).
    QString missingTarget;
};

// Follows the chain of links of the path itself (links among its folders
// are left as they are) to the first path that is no link, at most
// MaximumAliasChain links deep.
ResolvedAliasPath resolveAliasPath(const QString &path);

// The target of the alias at `path`, chains followed; in every other case
// (no alias, no such path, a broken alias) the path itself. A broken alias
// is logged with what it pointed to.
QString pathFromAliasPath(const QString &path);

// As deep as the system itself follows links before it calls it a loop.
inline constexpr int MaximumAliasChain = 40;
