#pragma once

#include <QString>

#include <functional>

// Faults of a binding's set-up rather than of the user's data: a key the
// object lacks, a converter name nobody registered. At run time each is
// logged once and the binding answers NotApplicable; the test programs turn
// every report into a failure (see ScopedHandler).
class BindingFaults
{
public:
    using Handler = std::function<void(const QString &message)>;

    static void report(const QString &message);
    // `object` (named as a link names it) lacks `key` of a binding's `path`.
    static void reportMissingKey(const QString &key, const QString &object, const QString &path);
    // What a report does unless a handler is in place: one log line per
    // distinct fault for the run.
    static void logOnce(const QString &message);

    // Sends the reports elsewhere for as long as it lives.
    class ScopedHandler
    {
    public:
        explicit ScopedHandler(Handler handler);
        ~ScopedHandler();
        ScopedHandler(const ScopedHandler &) = delete;
        ScopedHandler &operator=(const ScopedHandler &) = delete;

    private:
        Handler m_previous;
    };
};
