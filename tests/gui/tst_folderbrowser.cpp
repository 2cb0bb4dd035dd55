// The folder browser widget: the listed entries follow the masks (folders always),
// selection reports paths, a folder opens on double-click, Up and the folder box move.

#include "TestSupport.h"
#include "TreeProbes.h"

#include "authoring/FolderBrowser.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

namespace
{

// Creates or truncates the file at path and writes one byte; a failing QVERIFY here returns only
// from this helper, so the calling test goes on after recording the failure.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The names of the rows the FilesList view currently shows. The tests poll this with the QTRY
// macros because the rows need not be there yet when setFolder returns.
QStringList listedNames(const FolderBrowser &browser)
{
    return TreeProbes::shownRows(browser.FilesList);
}

} // namespace

class TestFolderBrowser : public QObject
{
    Q_OBJECT

private:
    // Shared fixture folder, filled once in initTestCase and read by every test; QTemporaryDir
    // removes it when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    // Builds one subfolder holding inner.jpg and four top-level files: an upper-case extension, a
    // non-matching .txt and a dot-file, so mask matching, case and hidden files can all be
    // checked.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        touch(m_dir.filePath(QStringLiteral("b.PNG")));
        touch(m_dir.filePath(QStringLiteral("a.gif")));
        touch(m_dir.filePath(QStringLiteral("notes.txt")));
        touch(m_dir.filePath(QStringLiteral(".hidden.png")));
        touch(m_dir.filePath(QStringLiteral("sub/inner.jpg")));
    }

    void listsFoldersAndMatchingFiles()
    {
        FolderBrowser browser;
        // The masks are one string separated by "; ". b.PNG is expected to match *.png, so
        // matching ignores case.
        browser.setFileMasks(QStringLiteral("*.gif; *.png"));
        QVERIFY(browser.setFolder(m_dir.path()));
        QCOMPARE(browser.folder(), m_dir.path());
        // Folders first, then files by name regardless of case; hidden files shown.
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(browser),
                                  QStringList({QStringLiteral("sub"), QStringLiteral(".hidden.png"),
                                               QStringLiteral("a.gif"), QStringLiteral("b.PNG")}),
                                  TestSupport::SlowMachineWaitMs);
        QCOMPARE(browser.FilesCombo->currentText(), m_dir.path());
        // A file is not a folder: setFolder returns false and the current folder is left as it
        // was.
        QVERIFY(!browser.setFolder(m_dir.filePath(QStringLiteral("a.gif"))));
        QCOMPARE(browser.folder(), m_dir.path());
    }

    void selectionReportsPaths()
    {
        FolderBrowser browser;
        browser.setFileMasks(QStringLiteral("*.gif"));
        browser.setFolder(m_dir.path());
        // With *.gif only, two rows are expected: the folder sub and a.gif.
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(browser).size(), 2, TestSupport::SlowMachineWaitMs);
        QSignalSpy spy(&browser, &FolderBrowser::selectionChanged);
        const QString gif = m_dir.filePath(QStringLiteral("a.gif"));
        // A successful selectFile emits selectionChanged exactly once, carrying the full path.
        QVERIFY(browser.selectFile(gif));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.last().at(0).toString(), gif);
        QCOMPARE(browser.selectedFile(), gif);
        // A folder is a selected path but no selected file.
        const QString sub = m_dir.filePath(QStringLiteral("sub"));
        QVERIFY(browser.selectFile(sub));
        QCOMPARE(spy.last().at(0).toString(), sub);
        QCOMPARE(browser.selectedFile(), QString());
        // Clearing the view's selection directly, not through the browser, still emits
        // selectionChanged, with an empty path.
        browser.FilesList->clearSelection();
        QCOMPARE(spy.last().at(0).toString(), QString());
        // A file the masks hide cannot be selected.
        QVERIFY(!browser.selectFile(m_dir.filePath(QStringLiteral("notes.txt"))));
    }

    void foldersOpenAndClimb()
    {
        FolderBrowser browser;
        browser.setFileMasks(QStringLiteral("*.jpg"));
        browser.setFolder(m_dir.path());
        // With *.jpg nothing matches at the top level, so the single row is the folder sub.
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(browser).size(), 1, TestSupport::SlowMachineWaitMs);
        QSignalSpy folders(&browser, &FolderBrowser::folderChanged);
        const QString sub = m_dir.filePath(QStringLiteral("sub"));
        QVERIFY(browser.selectFile(sub));
        const QModelIndex index = browser.FilesList->currentIndex();
        // Emits the view's signal directly to act like a user's double-click without mouse events;
        // the index is the one selectFile made current.
        emit browser.FilesList->doubleClicked(index);
        QCOMPARE(browser.folder(), sub);
        QCOMPARE(folders.last().at(0).toString(), sub);
        // Entering a folder leaves nothing selected.
        QCOMPARE(browser.selectedPath(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(browser), QStringList{QStringLiteral("inner.jpg")},
                                  TestSupport::SlowMachineWaitMs);
        // Double-clicking a file changes nothing.
        QVERIFY(browser.selectFile(m_dir.filePath(QStringLiteral("sub/inner.jpg"))));
        emit browser.FilesList->doubleClicked(browser.FilesList->currentIndex());
        QCOMPARE(browser.folder(), sub);

        // Up moves to the parent of sub, which is the fixture folder.
        browser.btnUpDir->click();
        QCOMPARE(browser.folder(), m_dir.path());
        // A folder typed into the box and confirmed is shown; a wrong one is put back.
        browser.FilesCombo->lineEdit()->setText(sub);
        // Return in the combo's line edit confirms the typed folder.
        QTest::keyClick(browser.FilesCombo->lineEdit(), Qt::Key_Return);
        QCOMPARE(browser.folder(), sub);
        // A folder that does not exist leaves the shown folder as it was and puts its path back
        // into the box.
        browser.FilesCombo->lineEdit()->setText(m_dir.filePath(QStringLiteral("missing")));
        QTest::keyClick(browser.FilesCombo->lineEdit(), Qt::Key_Return);
        QCOMPARE(browser.folder(), sub);
        QCOMPARE(browser.FilesCombo->currentText(), sub);

        browser.setFolder(QDir::rootPath());
        // At the root there is no parent, so the Up button is disabled.
        QVERIFY(!browser.btnUpDir->isEnabled());
        browser.btnViewDesktop->click();
        // The desktop button's target is compared after QDir::cleanPath, so a trailing slash or
        // doubled separators in DesktopFolder() do not matter.
        QCOMPARE(browser.folder(), QDir::cleanPath(DesktopFolder()));
    }
};

// Entry point that runs TestFolderBrowser with a QApplication as the application type.
TESSALINE_TEST_MAIN(TestFolderBrowser, QApplication)
#include "tst_folderbrowser.moc"
