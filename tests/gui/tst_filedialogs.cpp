// File dialogs and file lists list any folder without reading what is in it. A folder may
// hold a named pipe with a writer, a link to a pipe such as /proc/self/fd/0 when the program
// was started from a pipeline, and plain files whose type Qt would tell by their content:
// the dialogs of the main window (Open, Save As) list such a folder while the window keeps
// answering, no entry is opened, typing a pipe's name and Return is refused as a file that
// is no file, and every dialog and file list the program makes tells icons by name.

#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "TestSupport.h"

#include "authoring/FolderBrowser.h"
#include "authoring/LinkForm.h"
#include "design/DHTMLPropImage.h"
#include "shell/CommandDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/FileListIcons.h"
#include "shell/NewProjectForm.h"
#include "sitetools/DocPropForm.h"
#include "sitetools/FindExForm.h"
#include "sitetools/ImageWorkForm.h"
#include "sitetools/SiteMapFormParts.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// How long the window may go without running its event loop before the case counts it as
// frozen: far beyond any piece of work of these cases on a slow machine.
constexpr auto FrozenAfter = std::chrono::seconds(60);

// The writing ends of the pipes the listed folder holds, and a watch on the window's thread:
// a timer there beats while its event loop runs; should it stop beating for FrozenAfter,
// a thread of the test closes the writing ends, so a read that waits on them ends and the
// case fails instead of stopping the run.
class PipeWatch
{
public:
    explicit PipeWatch(QObject *context)
    {
        m_beat.store(Clock::now().time_since_epoch().count());
        QObject::connect(&m_timer, &QTimer::timeout, context, [this] {
            m_beat.store(Clock::now().time_since_epoch().count());
            ++m_beats;
        });
        m_timer.start(10);
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> held(m_mutex);
            while (!m_done) {
                m_wake.wait_for(held, std::chrono::milliseconds(100));
                const Clock::time_point beat{Clock::duration(m_beat.load())};
                if (!m_done && Clock::now() - beat > FrozenAfter) {
                    m_frozen = true;
                    closeWriters();
                }
            }
        });
    }
    ~PipeWatch()
    {
        {
            const std::lock_guard<std::mutex> held(m_mutex);
            m_done = true;
            closeWriters();
        }
        m_wake.notify_all();
        m_thread.join();
    }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;

    void holdWriter(int fd)
    {
        const std::lock_guard<std::mutex> held(m_mutex);
        m_writers.push_back(fd);
    }
    bool frozen()
    {
        const std::lock_guard<std::mutex> held(m_mutex);
        return m_frozen;
    }
    int beats() const { return m_beats; }

private:
    void closeWriters()
    {
        for (int fd : m_writers)
            ::close(fd);
        m_writers.clear();
    }

    QTimer m_timer;
    int m_beats = 0;
    std::atomic<Clock::rep> m_beat;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_frozen = false;
    std::vector<int> m_writers;
};

// The names of the entries of a folder that were opened or read since the watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd < 0 ? -1 : inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS))
    {
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0 && m_watch >= 0; }
    QStringList opened()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The folder itself is read to list it: only its entries count.
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    m_names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        m_names.removeDuplicates();
        return m_names;
    }

private:
    int m_fd;
    int m_watch;
    QStringList m_names;
};

// The file dialog is Qt's own, shown, and its list tells icons by name.
void checkListsByName(QFileDialog *dialog)
{
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->iconProvider(), static_cast<QAbstractFileIconProvider *>(NameIcons()));
    const auto models = dialog->findChildren<QFileSystemModel *>();
    QVERIFY(!models.isEmpty());
    for (const QFileSystemModel *model : models)
        QCOMPARE(model->iconProvider(), static_cast<QAbstractFileIconProvider *>(NameIcons()));
}

// The program's sources, beside the data folder the tests read.
QString sourceFolder()
{
    return QDir(qEnvironmentVariable("TESSALINE_DATA_DIR")).absoluteFilePath(QStringLiteral("../src"));
}

} // namespace

class TestFileDialogs : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    QString m_folder;
    std::unique_ptr<PipeWatch> m_pipes;
    QString m_stdinPath; // /proc/self/fd/<n> of a pipe's reading end whose writer is held

    // The folder the dialogs list: a named pipe with a writer, a link to a pipe through
    // /proc/self/fd, a page, and a plain file without extension (its type can only be
    // told from its content).
    void fillFolder()
    {
        m_folder = m_files->path();
        const QByteArray fifo = QFile::encodeName(m_files->filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Open for reading and writing: the pipe has a writer and opening it never waits.
        const int fifoWriter = ::open(fifo.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fifoWriter >= 0);
        m_pipes->holdWriter(fifoWriter);
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        m_pipes->holdWriter(ends[0]);
        m_pipes->holdWriter(ends[1]);
        m_stdinPath = QStringLiteral("/proc/self/fd/") + QString::number(ends[0]);
        QVERIFY(QFile::link(m_stdinPath, m_files->filePath(QStringLiteral("stdin"))));
        QVERIFY(!writeTestFile(QStringLiteral("page.html"), "<html><body>page</body></html>").isEmpty());
        QVERIFY(!writeTestFile(QStringLiteral("notes"), "<html><body>notes</body></html>").isEmpty());
    }

    // In a shown dialog: lists the folder and waits until every entry has its type, while
    // the window keeps running its event loop.
    void listFolder(QFileDialog *dialog)
    {
        auto *model = dialog->findChild<QFileSystemModel *>();
        QVERIFY(model);
        // Every entry shown, pipes too, so that the wait sees each one listed (the list is
        // made of every entry whatever is shown).
        dialog->setNameFilter(QStringLiteral("Everything (*)"));
        dialog->setFilter(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        dialog->setDirectory(m_folder);
        for (const QString name : {QStringLiteral("pipe"), QStringLiteral("stdin"), QStringLiteral("notes")}) {
            const QString path = m_files->filePath(name);
            QTRY_VERIFY_WITH_TIMEOUT(!model->type(model->index(path)).isEmpty(), TestSupport::SlowMachineWaitMs);
        }
        const int beats = m_pipes->beats();
        QTRY_VERIFY_WITH_TIMEOUT(m_pipes->beats() > beats + 2, TestSupport::SlowMachineWaitMs);
    }

private slots:
    void initTestCase() { findProgramFolder(); }
    void init()
    {
        startCase();
        if (QTest::currentTestFailed())
            return;
        m_pipes = std::make_unique<PipeWatch>(this);
        fillFolder();
    }
    void cleanup()
    {
        const bool frozen = m_pipes && m_pipes->frozen();
        m_pipes.reset();
        endCase();
        QVERIFY2(!frozen, "the window stopped answering");
    }

    // File > Open on the folder, then the pipe's /proc/self/fd name typed and Return, as a
    // user does; then Open again, whose dialog starts where the last one was, and Save As.
    void openAndSaveAsListThePipesFolder()
    {
        OpenWatch opens(m_folder);
        QVERIFY(opens.valid());
        auto window = makeWindow();
        QVERIFY(window);

        bool typed = false;
        whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            checkListsByName(dialog);
            listFolder(dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, m_stdinPath);
            // The typed name reached the list (the window looks it up as it is typed).
            auto *model = dialog->findChild<QFileSystemModel *>();
            QTRY_VERIFY_WITH_TIMEOUT(!model->type(model->index(m_stdinPath)).isEmpty(), TestSupport::SlowMachineWaitMs);
            QTest::keyClick(name, Qt::Key_Return);
            typed = true;
        });
        window->MenuClick(window->bars().action(QStringLiteral("miOpen")));
        QVERIFY(typed);
        // A pipe is no file to open: said so, and nothing opened.
        QCOMPARE(window->documents()->DocumentCount(), 0);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY2(m_prompts.messages().first().text.contains(m_stdinPath),
                 qPrintable(m_prompts.messages().first().text));

        bool again = false;
        whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            checkListsByName(dialog);
            listFolder(dialog);
            again = true;
        });
        window->MenuClick(window->bars().action(QStringLiteral("miOpen")));
        QVERIFY(again);

        newBlank(window.get());
        bool saving = false;
        whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            checkListsByName(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            listFolder(dialog);
            saving = true;
        });
        window->MenuClick(window->bars().action(QStringLiteral("miSaveAs")));
        QVERIFY(saving);

        QCOMPARE(opens.opened(), QStringList());
    }

    // The file lists of the side panels tell icons by name too.
    void sidePanelListsTellIconsByName()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const auto models = window->findChildren<QFileSystemModel *>();
        QVERIFY(models.size() >= 3); // the browser's folders and files, the project's files
        for (const QFileSystemModel *model : models)
            QCOMPARE(model->iconProvider(), static_cast<QAbstractFileIconProvider *>(NameIcons()));
        FolderBrowser browser;
        const auto browsed = browser.findChildren<QFileSystemModel *>();
        QCOMPARE(browsed.size(), 2); // the files and the folder box's completion
        for (const QFileSystemModel *model : browsed)
            QCOMPARE(model->iconProvider(), static_cast<QAbstractFileIconProvider *>(NameIcons()));
    }

    // Every other file dialog the program shows: opened the way the program opens it.
    void everyDialogTellsIconsByName_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *name : {"open", "open several", "open picture", "save", "program", "folder", "link",
                                 "find in files", "new project", "page properties picture", "site map page",
                                 "site map pages", "site map folder", "picture panel"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyDialogTellsIconsByName()
    {
        QFETCH(QString, dialog);
        const QString all = QStringLiteral("All Files (*.*)|*.*");
        CommandDialogs &dialogs = commandDialogs();
        const QHash<QString, std::function<void()>> open{
            {QStringLiteral("open"), [&] { dialogs.openFileNames(nullptr, QString(), m_folder, all, false); }},
            {QStringLiteral("open several"), [&] { dialogs.openFileNames(nullptr, QString(), m_folder, all, true); }},
            {QStringLiteral("open picture"), [&] { dialogs.openPictureFileName(nullptr, QString(), m_folder, all); }},
            {QStringLiteral("save"), [&] { dialogs.chooseSaveName(nullptr, QString(), m_folder, all); }},
            {QStringLiteral("program"), [&] { dialogs.programFileName(nullptr, QString(), m_folder); }},
            {QStringLiteral("folder"), [&] { dialogs.folder(nullptr, QString(), m_folder); }},
            {QStringLiteral("link"),
             [] {
                 TfrmLink form;
                 form.btnBrowse->click();
             }},
            {QStringLiteral("find in files"),
             [] {
                 TfrmFindEx form(nullptr);
                 form.btnBrowse->click();
             }},
            {QStringLiteral("new project"),
             [] {
                 TfrmNewProject form;
                 form.btnBrowseLocation->click();
             }},
            {QStringLiteral("page properties picture"),
             [] {
                 TfrmDocProps form;
                 form.btnImage->click();
             }},
            {QStringLiteral("site map page"),
             [&] { SiteMapFormParts::chooser().openFile(nullptr, QString(), m_folder, QString()); }},
            {QStringLiteral("site map pages"),
             [&] { SiteMapFormParts::chooser().openFiles(nullptr, QString(), m_folder, QString()); }},
            {QStringLiteral("site map folder"),
             [&] { SiteMapFormParts::chooser().folder(nullptr, QString(), m_folder); }},
            {QStringLiteral("picture panel"),
             [&] {
                 TDHTMLPropImage panel;
                 panel.OpenFile(QString(), m_folder, all);
             }},
        };
        QVERIFY(open.contains(dialog));
        OpenWatch opens(m_folder);
        QVERIFY(opens.valid());
        bool shown = false;
        whenModalShown<QFileDialog>([&](QFileDialog *shownDialog) {
            checkListsByName(shownDialog);
            listFolder(shownDialog);
            shown = true;
        });
        open.value(dialog)();
        QVERIFY(shown);
        QCOMPARE(opens.opened(), QStringList());
    }

    // A new dialog lists nothing of the user's before its icons are set: not the folder the
    // last dialog showed, which Qt's own dialog goes back to while it is being made.
    void newDialogListsOnlyItsOwnFolder()
    {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        {
            const auto first = FileDialogs::make(nullptr, QString(), m_folder);
            first->show();
            listFolder(first.get());
            first->reject();
        }
        const auto second = FileDialogs::make(nullptr, QString(), other.path());
        auto *model = second->findChild<QFileSystemModel *>();
        QVERIFY(model);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        second->show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.contains(QVariantList{other.path()}), TestSupport::SlowMachineWaitMs);
        checkListsByName(second.get());
        QCOMPARE(second->directory().absolutePath(), other.path());
        // Besides its own folder, at most an empty one.
        for (const QVariantList &folder : std::as_const(loaded)) {
            const QString path = folder.value(0).toString();
            QVERIFY2(path == other.path() || QDir(path).isEmpty(), qPrintable(path));
        }
    }

    // The print dialog's button for the file to print into.
    void printToFileDialogTellsIconsByName()
    {
        OpenWatch opens(m_folder);
        QVERIFY(opens.valid());
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_files->filePath(QStringLiteral("printed.pdf")));
        bool shown = false;
        whenModalShown<QPrintDialog>([&](QPrintDialog *print) {
            auto *browse = print->findChild<QToolButton *>(QStringLiteral("fileBrowser"));
            QVERIFY(browse);
            QTRY_VERIFY_WITH_TIMEOUT(browse->isVisible(), TestSupport::SlowMachineWaitMs);
            whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
                checkListsByName(dialog);
                listFolder(dialog);
                shown = true;
            });
            browse->click();
        });
        commandDialogs().printDialog(nullptr, printer);
        QVERIFY(shown);
        QCOMPARE(opens.opened(), QStringList());
    }

    // The picture conversion's save dialog is shown inside its own window.
    void pictureSaveDialogTellsIconsByName()
    {
        TfrmImageSave form(m_files->filePath(QStringLiteral("picture.png")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        checkListsByName(form.dlgSaveImage);
    }

    // What makes the lists above safe is made in one place: no other source of the program
    // makes a file dialog or a file model of its own.
    void noDialogMadeElsewhere()
    {
        static const QRegularExpression made(
            QStringLiteral("QFileDialog::get|new\\s+(QFileDialog|QFileSystemModel)\\b|"
                           "\\b(QFileDialog|QFileSystemModel)\\s+\\w+\\s*[({;]|"
                           "make_(unique|shared)<\\s*(QFileDialog|QFileSystemModel)\\s*>"));
        QStringList found;
        int read = 0;
        QDirIterator files(sourceFolder(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.contains(QLatin1String("/shell/FileDialogs.")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++read;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if (made.match(lines.at(i)).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed());
        }
        QVERIFY(read > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

TESSALINE_TEST_MAIN(TestFileDialogs, QApplication)
#include "tst_filedialogs.moc"
