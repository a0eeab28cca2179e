#pragma once

#include <QByteArrayView>

#include <charconv>
#include <optional>

// A store writes its numbers (object numbers, counts, integer values) as
// plain decimal digits. They are read here straight from their bytes, not
// through the locale-aware conversion of Qt's toLongLong(), which costs more
// than the rest of reading one of a year's millions of them. Nothing for
// any other spelling (a sign, spaces, too many digits for the type): callers
// read those as they always did, so that a file reads the same.
template<class Integer>
std::optional<Integer> plainDecimal(QByteArrayView text)
{
    Integer value{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.front() == '-')
        return std::nullopt;
    return value;
}
