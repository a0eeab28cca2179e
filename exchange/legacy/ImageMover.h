#pragma once

#include <QSize>
#include <QWidget>

class ImageMoverFileList;
class ImageMoverListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The picture mover: a window where the user collects old documents and
// files with classic icons, by an open panel or by dragging them in, and
// copies all their pictures at once into the picture library. Its other
// page greets the user on the first launch.
class ImageMover : public QWidget
{
    Q_OBJECT
public:
    // The page identifiers.
    static inline const QString NormalTab = QStringLiteral("norm");
    static inline const QString FirstRunTab = QStringLiteral("firstRun");
    // The window's size with the list of files.
    static constexpr QSize NormalSize{420, 320};

    // The one window of the program, made on first use.
    static ImageMover &sharedImageMover();

    explicit ImageMover(QWidget *parent = nullptr);
    ~ImageMover() override;

    // The file list, brought to the front.
    void show();
    // The first-run page, centred across the main screen near its top, its
    // default button (Continue) with the keyboard; Escape is Not Now.
    void showFirstRun();
    void continueFirstRun();
    QString currentTab() const;

    // Asks for files in an open panel that hides those already listed.
    void addFiles();
    // Nothing for an empty path or one already listed.
    bool addFilePath(const QString &path);
    void removeFiles();
    bool isExistingFile(const QString &path) const;
    // The listed paths, in the order shown.
    QStringList filePaths() const;
    void cancel();
    // Copies the pictures of every listed file into the picture library; a
    // file leaves the list once its pictures are there. Then tells the user
    // how it went.
    void save();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeNormalPage();
    QWidget *makeFirstRunPage();
    void selectTab(const QString &identifier);
    void updateButtons();

    ImageMoverFileList *m_files;
    QStackedWidget *m_tabs;
    ImageMoverListView *m_list;
    QProgressBar *m_progressSpinner;
    QPushButton *m_removeButton;
    QPushButton *m_copyButton;
    QPushButton *m_continueButton;
};
