#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

// Runs each benchmark the command line selects in a process of its own, the
// benchmark program started again for it: the first round of every benchmark
// is then the first round of a program just started, as a user meets it,
// rather than one that finds the heap grown by the benchmarks before it.
// The processes write to this one's output; the figures each keeps come back
// through a file named in its environment.
class BenchmarkProcesses
{
public:
    // Made before the benchmark library takes its options out of the
    // command line, which keeps them for the processes it starts.
    BenchmarkProcesses()
        : m_figuresPath(qEnvironmentVariable(FiguresVariable)), m_arguments(QCoreApplication::arguments().mid(1))
    {
    }

    // Whether this process is one started for a single benchmark.
    bool isOneOfThem() const { return !m_figuresPath.isEmpty(); }
    // Whether it only lists the benchmarks' names, for the starting process.
    bool onlyLists() const
    {
        return m_arguments.contains(QLatin1String(ListingArgument));
    }
    // Where such a process leaves its figures.
    const QString &figuresPath() const { return m_figuresPath; }

    // Runs each selected benchmark in a process of its own, one after
    // another, and hands the file of each one's figures to `merge`.
    template<class Merge>
    void runEach(Merge merge) const
    {
        const QTemporaryDir folder;
        const QString figures = folder.filePath(QStringLiteral("figures"));
        for (const QString &name : listed(figures, Filter::Kept)) {
            runAlone(name, figures, Output::Shown);
            merge(figures);
        }
    }

    // The full name of every benchmark of this program, whatever the
    // command line selects.
    QStringList allNames() const
    {
        const QTemporaryDir folder;
        return listed(folder.filePath(QStringLiteral("figures")), Filter::Dropped);
    }

    // Runs the benchmark `name` alone in a process of its own, its figures
    // written afresh to the file `figures`.
    enum class Output { Shown, Dropped };
    void runAlone(const QString &name, const QString &figures, Output output) const
    {
        QFile::remove(figures);
        QProcess process;
        if (output == Output::Shown)
            process.setProcessChannelMode(QProcess::ForwardedChannels);
        else {
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
        }
        const QStringList alone{QStringLiteral("--benchmark_filter=^%1$").arg(escaped(name))};
        const int status = run(process, figures, ownArguments(Filter::Dropped) + alone);
        if (status != 0)
            std::fprintf(stderr, "%s ended with status %d\n", qPrintable(name), status);
    }

private:
    static constexpr const char *FiguresVariable = "ORVANE_BENCHMARK_FIGURES";
    static constexpr const char *ListingArgument = "--benchmark_list_tests=true";

    // The names of the benchmarks the command line selects, with its filter
    // kept, or of all of them.
    enum class Filter { Kept, Dropped };
    QStringList listed(const QString &figures, Filter filter) const
    {
        QProcess listing;
        run(listing, figures, ownArguments(filter) + QStringList{QLatin1String(ListingArgument)});
        return QString::fromUtf8(listing.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QStringList ownArguments(Filter filter) const
    {
        QStringList arguments = m_arguments;
        if (filter == Filter::Dropped)
            arguments.removeIf([](const QString &argument) { return argument.startsWith(QStringLiteral("--benchmark_filter")); });
        return arguments;
    }

    // Runs this program again with `arguments`; answers its exit status.
    static int run(QProcess &process, const QString &figures, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(FiguresVariable), figures);
        process.setProcessEnvironment(environment);
        std::fflush(nullptr);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        process.waitForFinished(-1);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // A benchmark's name as a filter that matches it alone.
    static QString escaped(const QString &name)
    {
        QString pattern;
        for (const QChar c : name) {
            if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
                pattern += u'\\';
            pattern += c;
        }
        return pattern;
    }

    QString m_figuresPath;
    QStringList m_arguments;
};
