// The image dialog on the offscreen display (picking, thumbnails, the working-folder
// copy and its questions), the image format conversion through its save dialog, and
// Insert > Image from the main window to the page.

#include "FolderListing.h"
#include "MainWindowFixture.h"
#include "ModalWatcher.h"
#include "ProcessUse.h"
#include "TestBytes.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include "app/tsEditorForm.h"
#include "authoring/FolderBrowser.h"
#include "authoring/GifWriter.h"
#include "authoring/ImageForm.h"
#include "platform/Ini_Unit.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/DocumentList.h"
#include "shell/EditorSettings.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/SynMemo.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"
#include "sitetools/ImageWorkForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gif_lib.h>

#include <vector>

namespace
{

// Returns the marker "<missing>" when the file cannot be opened, so comparing a missing file with
// expected bytes fails and shows why, and two missing files still compare equal only by that
// marker.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes a picture of the given size in the format the path's suffix picks, which QImage::save
// chooses from the name. A diagonal of pixels whose colour changes with x keeps the picture from
// being one flat colour; the result is save's own success.
bool savePicture(const QString &path, const QSize &size, QColor color = Qt::darkGreen)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, x * size.height() / size.width(), qRgb(x % 256, 20, 200));
    return image.save(path);
}

// A GIF of two frames (red, then blue), written with giflib since Qt cannot.
bool writeAnimatedGif(const QString &path, int width, int height)
{
    // Any failure after the file is open clears ok and skips the remaining writes, but
    // EGifCloseFile is still reached at the end so the handle is released.
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    // A two-entry global palette: index 0 is red and index 1 is blue, and each frame is drawn with
    // one index only.
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject *map = GifMakeMapObject(2, colors);
    EGifSetGifVersion(gif, true);
    // Screen descriptor with colour resolution 1 and background index 0, carrying the two-colour
    // map.
    bool ok = EGifPutScreenDesc(gif, width, height, 1, 0, map) == GIF_OK;
    std::vector<GifPixelType> line(size_t(width), 0);
    // The frame number doubles as the palette index, so frame 0 is all red and frame 1 all blue;
    // the ok test stops the loop at the first failed write.
    for (GifPixelType frame = 0; ok && frame < 2; ++frame) {
        std::fill(line.begin(), line.end(), frame);
        // Each frame covers the whole screen from the origin, is not interlaced and has no local
        // colour map, so it uses the global one.
        ok = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < height; ++y)
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close is evaluated before ok, so it runs even after a failed write; the result is true
    // only when every write and the close succeeded.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// The open dialog answers with the files given, and counts how often it was asked.
class ChosenFile : public CommandDialogs
{
public:
    explicit ChosenFile(QStringList files) : m_files(std::move(files)), m_previous(setCommandDialogs(this)) {}
    ~ChosenFile() override { setCommandDialogs(m_previous); }
    // Ignores the parent, caption, folder, filter and flag, and returns the same list on every
    // call; asked lets a test check how many times the open dialog was wanted.
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        ++asked;
        return m_files;
    }
    int asked = 0;

private:
    QStringList m_files;
    CommandDialogs *m_previous;
};

// A file of tests/data/pictures.
QString testPicture(const QString &name)
{
    // The data folder comes from the TESSALINE_TEST_DATA environment variable; the name is
    // appended under its pictures subfolder without checking that the file exists.
    return qEnvironmentVariable("TESSALINE_TEST_DATA") + QStringLiteral("/pictures/") + name;
}

// Picks the file in the dialog's browser once the folder is listed.
bool pick(TfrmImage &form, const QString &file)
{
    // Setting the folder starts its listing, and selectFile only succeeds once the file is in the
    // list, so the selection is retried until it takes or qWaitFor's default timeout of five
    // seconds runs out, which returns false.
    form.browser->setFolder(QFileInfo(file).absolutePath());
    return QTest::qWaitFor([&] { return form.browser->selectFile(file); });
}

// Chooses a name, filter and quality in the conversion's save dialog and confirms.
void chooseInSaveDialog(const QString &name, const QString &filter, int quality)
{
    // The callback runs once a TfrmImageSave is shown modally, so this must be called before the
    // call that opens the save dialog, as the conversion tests do before ExecuteImageEditor or the
    // menu command.
    whenModalShown<TfrmImageSave>([=](TfrmImageSave *dialog) {
        if (!filter.isEmpty())
            dialog->dlgSaveImage->selectNameFilter(filter);
        // Typed, as a user does: selectFile leaves a focused name box alone.
        auto *nameBox = dialog->dlgSaveImage->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // A failed QVERIFY here only returns from the callback; the test sees the failure through
        // QTest's failed state rather than by stopping the outer function.
        QVERIFY(nameBox);
        nameBox->setText(name);
        dialog->spinQuality->setValue(quality);
        // Accepting through the dialog's slot takes the name from the typed box, with the filter
        // and quality already set, just as a click on the save button does.
        QMetaObject::invokeMethod(dialog->dlgSaveImage, "accept");
    });
}

} // namespace

// Each test builds its own dialog or main window; init and cleanup reset the members and shared
// settings the tests change, so no case depends on the order they run in.
class TestImageDialog : public QObject, public MainWindowFixture
{
    Q_OBJECT

private:
    // The dialog under test; each call to form replaces it, and cleanup destroys it.
    std::unique_ptr<TfrmImage> m_form;
    // The pictures the working-folder question was asked about, in the order asked; cleared before
    // each test.
    QStringList m_asked;
    // The answer the working-folder question gives; reset to 7 in init, and tests set one of
    // TfrmWorkingPrompt's answers before clicking Cool.
    int m_answer = 7;

    // A dialog over a saved page in the files folder; the working-folder prompt answers
    // m_answer and records the picture it was asked about.
    TfrmImage &form(const QString &urlBase)
    {
        // Replacing the previous dialog destroys it, so any reference an earlier call returned is
        // no longer usable once this runs.
        m_form = std::make_unique<TfrmImage>();
        // The second argument is left empty here; linkBrowseWritesAnAddress calls setDocument
        // again with the page as both arguments when it needs the page treated as saved, and gets
        // a relative address only then.
        m_form->setDocument(urlBase, QString());
        m_form->setLinks(AppSettings->Links());
        // Replaces the modal working-folder question with a function, so tests on a dialog built
        // here neither block nor show a prompt; dialogs the main window builds keep the real
        // prompt, which insertImageFromTheMenu answers through TfrmWorkingPrompt.
        m_form->askWorkingFolder = [this](const QString &picture) {
            m_asked << picture;
            return m_answer;
        };
        m_form->show();
        return *m_form;
    }
    // Only a path: tests that need the page on disk write it themselves, and form uses it as the
    // base addresses are made relative to.
    QString page() const { return m_files->filePath(QStringLiteral("index.html")); }

private slots:
    void initTestCase()
    {
        // Registers the resources compiled into the program's library, which the dialogs load and
        // which are not otherwise registered in a test binary.
        Q_INIT_RESOURCE(resources);
        findProgramFolder();
    }
    void init()
    {
        startCase();
        // When starting the case failed, the settings below may not exist, so the rest is skipped
        // and the test reports that failure.
        if (QTest::currentTestFailed())
            return;
        AppSettings->setResPanelMode(0);
        m_asked.clear();
        m_answer = 7;
        // Cleared so a folder one test browsed into does not become where the next test's dialog
        // starts.
        LastImageFolder.clear();
    }
    void cleanup()
    {
        // Deletes the modal watchers still waiting, so a whenModalShown callback that never fired
        // here cannot answer a dialog in a later test; this runs before the dialog and the case's
        // folders go away.
        qDeleteAll(qApp->findChildren<QTimer *>(QStringLiteral("modalWatcher"), Qt::FindDirectChildrenOnly));
        m_form.reset();
        endCase();
    }

    // Cool stays off until a picture file, not a folder, is selected; then the size boxes take the
    // picture's own 40x30 and the preview refers to it by its file URL.
    void coolOnlyOnceAPictureIsPicked()
    {
        QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("sub")));
        const QString picture = m_files->filePath(QStringLiteral("logo.png"));
        QVERIFY(savePicture(picture, QSize(40, 30)));
        TfrmImage &f = form(page());
        // The button captions are the dialog's own wording, checked as shown text.
        QCOMPARE(f.btnOK->text(), QStringLiteral("Cool"));
        QCOMPARE(f.btnCancel->text(), QStringLiteral("No Way!"));
        QVERIFY(!f.btnOK->isEnabled());
        // A folder first leaves it off.
        QVERIFY(pick(f, m_files->filePath(QStringLiteral("sub"))));
        QVERIFY(!f.btnOK->isEnabled());
        QVERIFY(pick(f, picture));
        QVERIFY(f.btnOK->isEnabled());
        QCOMPARE(f.txtImage->text(), picture);
        QCOMPARE(f.txtWidth->text(), QStringLiteral("40"));
        QCOMPARE(f.txtHeight->text(), QStringLiteral("30"));
        QVERIFY(f.htmlPreview->toHtml().contains(QUrl::fromLocalFile(picture).toString()));
        // A folder after the file keeps the file; no selection turns Cool off.
        QVERIFY(f.browser->selectFile(m_files->filePath(QStringLiteral("sub"))));
        QVERIFY(f.btnOK->isEnabled());
        QCOMPARE(f.picturePath(), picture);
        f.browser->FilesList->clearSelection();
        QVERIFY(!f.btnOK->isEnabled());

        // Reset puts the natural size back.
        QVERIFY(pick(f, picture));
        f.txtWidth->setText(QStringLiteral("80"));
        f.btnReset->click();
        QCOMPARE(f.txtWidth->text(), QStringLiteral("40"));
    }

    // A photo the file turns a quarter (EXIF orientation 6): the preview's browser gets the
    // picture turned, as the size boxes give it, rather than reading the file as stored.
    void turnedPhotoPreviewedTurned()
    {
        // A 60x40 photo whose left half, columns 0 to 29, is red and whose right half is blue, so
        // which edge ends up on top shows the turn.
        QImage photo(60, 40, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                photo.setPixel(x, y, qRgb(255, 0, 0));
        // Orientation 6 means the stored picture is shown turned a quarter clockwise, so the 60x40
        // stored picture is 40 wide and 60 high as shown, which the size boxes must give.
        const QString picture = writeTestFile(QStringLiteral("photo.jpg"), TestBytes::jpegWithOrientation(photo, 6));
        QVERIFY(!picture.isEmpty());
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        QCOMPARE(f.txtWidth->text(), QStringLiteral("40"));
        QCOMPARE(f.txtHeight->text(), QStringLiteral("60"));
        // The preview's document is asked for the resource by the picture's file URL; it may hold
        // a QImage or a QPixmap, so both are turned into a QImage before measuring.
        const QVariant shown =
            f.htmlPreview->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture));
        const QImage image = shown.canConvert<QImage>() ? shown.value<QImage>() : shown.value<QPixmap>().toImage();
        QCOMPARE(image.size(), QSize(40, 60));
        // Turned clockwise, the left half is on top.
        QVERIFY(qRed(image.pixel(20, 10)) > 200 && qBlue(image.pixel(20, 10)) < 60);
        QVERIFY(qBlue(image.pixel(20, 50)) > 200 && qRed(image.pixel(20, 50)) < 60);
    }

    // "Get Free Graphics..." opens the graphics page of the web links, and is not there
    // while none is set: the program has no address of its own to offer.
    void freeGraphicsFollowTheGraphicsPage_data()
    {
        // Three cases: no setting, an https page that the button opens as given, and an http page,
        // for which the button is hidden as though none were set.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("opens");
        QTest::newRow("nothing set") << ""
                                     << "";
        QTest::newRow("https page") << "https://example.org/graphics/?free=1"
                                    << "https://example.org/graphics/?free=1";
        QTest::newRow("plain http is no link") << "http://example.org/graphics/"
                                               << "";
    }
    void freeGraphicsFollowTheGraphicsPage()
    {
        QFETCH(QString, value);
        QFETCH(QString, opens);
        // The setting is written to the settings file before the dialog is built, since the
        // button's visibility is checked straight after construction.
        if (!value.isEmpty())
            QVERIFY(IniWriteString(IniFileName, QStringLiteral("WebLinks"), QStringLiteral("20619"), value));
        TfrmImage dialog;
        // The dialog is never shown, so isVisibleTo the dialog is used: it tells whether the
        // button would be visible once the dialog is, which isVisible cannot.
        QCOMPARE(dialog.btnGetFree->isVisibleTo(&dialog), !opens.isEmpty());
        if (opens.isEmpty())
            return;
        UrlCatcher browser;
        // Routes https addresses to the catcher's open slot, so the click records the address
        // instead of starting a browser; the handler is removed straight after, before any check
        // can end the test early.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        dialog.btnGetFree->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(browser.urls, QList<QUrl>{QUrl(opens)});
    }

    // A file of plain text under a picture's name: picking it empties the size boxes, including
    // the 12 typed before, gives a natural size of 0x0, and still enables Cool, since a file was
    // picked.
    void pictureThatCannotBeMeasuredClearsTheSize()
    {
        const QString fake = m_files->filePath(QStringLiteral("fake.png"));
        QVERIFY(!writeTestFile(QStringLiteral("fake.png"), "just text").isEmpty());
        TfrmImage &f = form(page());
        f.txtWidth->setText(QStringLiteral("12"));
        QVERIFY(pick(f, fake));
        QCOMPARE(f.txtWidth->text(), QString());
        QCOMPARE(f.txtHeight->text(), QString());
        QCOMPARE(f.naturalSize(), QSize(0, 0));
        QVERIFY(f.btnOK->isEnabled());
    }

    // Damaged pictures picked in the list: the preview says "damaged or too large" and shows
    // no picture, the size boxes stay empty (so the element gets no size the header claims:
    // an image data chunk claiming 1.5 GB used to give width="4000" height="3000"), and
    // picking one and redrawing the preview take no more than a read may.
    void damagedPicturesSaySo_data()
    {
        // Eight damaged or oversized files from the test data's pictures folder, each a row named
        // after the file.
        QTest::addColumn<QString>("name");
        for (const char *name : {"text-chunk-claims-1.5gb.png", "idat-claims-1.5gb.png", "no-image-data-8000x8000.png",
                                 "progressive-claims-30000x12000.jpg", "progressive-claims-8000x8000.jpg",
                                 "baseline-claims-30000x12000.jpg", "gif-block-cut-off.gif",
                                 "bmp-claims-30000x30000.bmp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // The picture is copied beside the page first, so it is picked from the files folder as any
    // other picture is.
    void damagedPicturesSaySo()
    {
        QFETCH(QString, name);
        const QString picture = m_files->filePath(name);
        QVERIFY(QFile::copy(testPicture(name), picture));
        TfrmImage &f = form(page());
        f.txtWidth->setText(QStringLiteral("12"));
        // The CPU time and memory are measured over the pick and three preview redraws, so a
        // decoder that acts on the size a header claims shows up in the limits below.
        const ProcessUse::Spent spent = ProcessUse::measure([&] {
            QVERIFY(pick(f, picture));
            for (int round = 0; round < 3; ++round) {
                // The border changes to 1, 2 and 3 in turn, so each repaint follows a changed
                // setting rather than repeating an unchanged preview.
                f.txtBorder->setValue(round + 1);
                f.htmlPreview->viewport()->repaint();
            }
        });
        QVERIFY2(f.htmlPreview->toPlainText().startsWith(name + QStringLiteral("\n\nThe picture is damaged or too large")),
                 qPrintable(f.htmlPreview->toPlainText()));
        QVERIFY(!f.htmlPreview->toHtml().contains(QLatin1String("<img")));
        QCOMPARE(f.txtWidth->text(), QString());
        QCOMPARE(f.txtHeight->text(), QString());
        QVERIFY(f.btnOK->isEnabled());
        QVERIFY2(BuildImageMarkup(f.values()).contains(QLatin1String(" width=\"\" height=\"\"")),
                 qPrintable(BuildImageMarkup(f.values())));
        // Under five CPU seconds and 300 MB; a negative mb would mean the use could not be
        // measured, so it fails too.
        QVERIFY2(spent.seconds < 5 && spent.mb >= 0 && spent.mb < 300,
                 qPrintable(QStringLiteral("%1 CPU seconds, %2 MB").arg(spent.seconds).arg(spent.mb)));
    }

    // A picture of a kind the program does not read, a TIFF under a PNG name: Qt would decode
    // it, and a text browser left to itself would read it for the preview. The preview gets a
    // placeholder instead; the size boxes stay empty.
    void previewNeverReadsThePictureItself()
    {
        // The file is a TIFF under a .png name, which Qt reads by content; the size check below
        // confirms QImageReader itself decodes it to 37x21.
        const QString picture = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(QFile::copy(testPicture(QStringLiteral("tiff-named-png.png")), picture));
        QCOMPARE(QImageReader(picture).size(), QSize(37, 21));
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        QVERIFY(f.htmlPreview->toHtml().contains(QUrl::fromLocalFile(picture).toString()));
        const QVariant shown =
            f.htmlPreview->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture));
        const QImage image = shown.canConvert<QImage>() ? shown.value<QImage>() : shown.value<QPixmap>().toImage();
        // The preview holds a 16x16 picture instead of the file's own 37x21, so the preview never
        // decoded the file.
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(f.txtWidth->text(), QString());
    }

    // The GIF row empties the thumbnail name box and still expects tn_photo.gif, so an empty box
    // gives the same tn_ name; the JPG row leaves the box as it is.
    void thumbnailIsMadeAndLinked_data()
    {
        QTest::addColumn<bool>("gif");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("GIF, prefix emptied") << true << "tn_photo.gif";
        QTest::newRow("JPG") << false << "tn_photo.jpg";
    }
    // The thumbnail width is left as the dialog starts it, 50; the height follows the 400x300
    // picture, 300 * 50 / 400 = 37.5, which rounds to 38. The picture lies in the files folder, so
    // the working-folder question is never asked.
    void thumbnailIsMadeAndLinked()
    {
        QFETCH(bool, gif);
        QFETCH(QString, thumbnail);
        const QString picture = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(savePicture(picture, QSize(400, 300)));
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        f.chkCreateThumbnail->setChecked(true);
        QVERIFY(f.spinTNWidth->isEnabled());
        if (gif) {
            f.optFormatGIF->setChecked(true);
            f.txtTNSuffix->clear();
        }
        // The JPEG quality box applies only when the thumbnail is a JPEG, so it is off for a GIF.
        QCOMPARE(f.cboJPGQuality->isEnabled(), !gif);
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const QString made = m_files->filePath(thumbnail);
        QImageReader reader(made);
        QCOMPARE(reader.size(), QSize(50, 38));
        QCOMPARE(reader.format(), gif ? QByteArray("gif") : QByteArray("jpeg"));
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(BuildImageMarkup(f.values()), QStringLiteral("<a href=\"photo.png\"><img src=\"%1\" width=\"50\" "
                                                              "height=\"38\" alt=\"\" border=\"0\"></a>")
                                                   .arg(thumbnail));
        // Accepting also records the picture in the program's link list under its page-relative
        // name.
        QVERIFY(AppSettings->Links()->Links().contains(QStringLiteral("photo.png")));
    }

    // With no page address nothing can be made relative, so the link and the thumbnail's src are
    // both file URLs; the thumbnail is still written beside the picture as tn_photo.jpg.
    void thumbnailOfAnUntitledPageLinksByFileUrl()
    {
        const QString picture = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(savePicture(picture, QSize(100, 100)));
        TfrmImage &f = form(QString());
        QVERIFY(pick(f, picture));
        f.chkCreateThumbnail->setChecked(true);
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.cboLinkTo->currentText(), QUrl::fromLocalFile(picture).toString());
        QVERIFY(BuildImageMarkup(f.values())
                    .startsWith(
                        QStringLiteral("<a href=\"%1\"><img src=\"%2\"")
                            .arg(QUrl::fromLocalFile(picture).toString(),
                                 QUrl::fromLocalFile(m_files->filePath(QStringLiteral("tn_photo.jpg"))).toString())));
    }

    // An existing file of the thumbnail's name is asked about once, naming it; No leaves that file
    // untouched and the dialog open with the same picture, and Yes overwrites it with the 50x25
    // thumbnail made from the 200x100 picture.
    void existingThumbnailIsAskedAbout()
    {
        const QString picture = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(savePicture(picture, QSize(200, 100)));
        const QString old = writeTestFile(QStringLiteral("tn_photo.jpg"), "someone's own file");
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        f.chkCreateThumbnail->setChecked(true);
        m_prompts.queueAnswer(PromptAnswer::No);
        f.btnOK->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(old));
        QVERIFY(f.isVisible());
        QCOMPARE(fileBytes(old), QByteArray("someone's own file"));
        QCOMPARE(f.picturePath(), picture);

        m_prompts.queueAnswer(PromptAnswer::Yes);
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(QImageReader(old).size(), QSize(50, 25));
    }

    // A name prefix holding a slash, here one that climbs a folder, is refused with a message
    // quoting the "/"; the dialog stays open and the files folder still holds only the picture.
    void refusedPrefixKeepsTheDialogOpen()
    {
        const QString picture = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(savePicture(picture, QSize(200, 100)));
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        f.chkCreateThumbnail->setChecked(true);
        f.txtTNSuffix->setText(QStringLiteral("../tn_"));
        f.btnOK->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("\"/\"")));
        QVERIFY(f.isVisible());
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
    }

    // The picture lies outside the working folder and a different file of its name lies inside it.
    // Yes to the working-folder question leads to the Replace File? question: No keeps the file
    // there, and Yes overwrites it with the picture's bytes.
    void pictureOutsideTheWorkingFolder()
    {
        QTemporaryDir outside;
        const QString picture = outside.filePath(QStringLiteral("pic.png"));
        QVERIFY(savePicture(picture, QSize(8, 6)));
        const QString other = writeTestFile(QStringLiteral("pic.png"), "a different picture");
        TfrmImage &f = form(page());
        QVERIFY(pick(f, picture));
        f.txtAltText->setText(QStringLiteral("Pic"));
        m_answer = TfrmWorkingPrompt::Yes;

        // The different file of that name is asked about and kept on No; the dialog stays.
        m_prompts.queueAnswer(PromptAnswer::No);
        f.btnOK->click();
        QCOMPARE(m_asked, QStringList{picture});
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().caption, QStringLiteral("Replace File?"));
        QVERIFY(f.isVisible());
        QCOMPARE(fileBytes(other), QByteArray("a different picture"));
        QCOMPARE(f.picturePath(), picture);

        m_prompts.queueAnswer(PromptAnswer::Yes);
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(fileBytes(other), fileBytes(picture));
        QCOMPARE(f.picturePath(), other);
        // Once copied, the picture in use is the working-folder copy, so the src is its name
        // relative to the page, while the original stays where it was.
        QCOMPARE(BuildImageMarkup(f.values()),
                 QStringLiteral("<img src=\"pic.png\" width=\"8\" height=\"6\" alt=\"Pic\" border=\"0\">"));
        QVERIFY(QFileInfo::exists(picture));
    }

    // The link box gets the chosen file's address: relative to the saved page and
    // percent-encoded, or a file:// URL while the page has never been saved.
    void linkBrowseWritesAnAddress_data()
    {
        // One row with a saved page and one with an untitled page; the target's folder and name
        // hold a space, an ampersand and quotes, so the expected addresses show the
        // percent-encoding: %20, %26 and %22.
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved page") << true;
        QTest::newRow("untitled page") << false;
    }
    void linkBrowseWritesAnAddress()
    {
        QFETCH(bool, saved);
        QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("big pics")));
        const QString target = m_files->filePath(QStringLiteral("big pics/a&b \"1\".png"));
        QVERIFY(savePicture(target, QSize(4, 4)));
        writeTestFile(QStringLiteral("index.html"), "<p></p>");
        ChosenFile dialogs({target});
        TfrmImage &f = form(saved ? page() : QString());
        if (saved)
            f.setDocument(page(), page());
        f.btnBrowse->click();
        QCOMPARE(dialogs.asked, 1);
        const QString address = saved ? QStringLiteral("big%20pics/a%26b%20%221%22.png")
                                      : QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded);
        QCOMPARE(f.cboLinkTo->currentText(), address);
    }

    // No to the working-folder question keeps the picture where it is and copies nothing into the
    // files folder; Cancelled at the question keeps a second dialog open.
    void pictureKeptWhereItIsOnNo()
    {
        QTemporaryDir outside;
        const QString picture = outside.filePath(QStringLiteral("pic.png"));
        QVERIFY(savePicture(picture, QSize(8, 6)));
        TfrmImage &f = form(QString());
        QVERIFY(pick(f, picture));
        m_answer = TfrmWorkingPrompt::No;
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.picturePath(), picture);
        QVERIFY(!QFileInfo::exists(m_files->filePath(QStringLiteral("pic.png"))));
        // Cancel at the prompt keeps the dialog open.
        TfrmImage &g = form(QString());
        QVERIFY(pick(g, picture));
        m_answer = TfrmWorkingPrompt::Cancelled;
        g.btnOK->click();
        QVERIFY(g.isVisible());
    }

    // The picture is picked through a symbolic link to the files folder: the folder is recognised
    // through the link, so nothing is asked or copied, and the chosen path keeps the linked form.
    void workingFolderThroughALinkNeverPrompts()
    {
        const QString picture = m_files->filePath(QStringLiteral("pic.png"));
        QVERIFY(savePicture(picture, QSize(8, 6)));
        QTemporaryDir links;
        const QString linked = links.filePath(QStringLiteral("site"));
        QVERIFY(QFile::link(m_files->path(), linked));
        TfrmImage &f = form(page());
        QVERIFY(pick(f, linked + QStringLiteral("/pic.png")));
        m_answer = TfrmWorkingPrompt::Yes;
        f.btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(f.picturePath(), linked + QStringLiteral("/pic.png"));
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{QStringLiteral("pic.png")});
    }

    // ---- conversion ---------------------------------------------------------------------------

    void convertGifToPngBesideIt()
    {
        // Converting a GIF to PNG writes a new file beside it and leaves the GIF byte for byte as
        // it was; a single pure blue fills the picture, so the PNG compares pixel for pixel with
        // the source after both are RGB32.
        const QString gif = m_files->filePath(QStringLiteral("anim.gif"));
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(GifWriter::write(image, gif));
        const QByteArray before = fileBytes(gif);
        chooseInSaveDialog(m_files->filePath(QStringLiteral("anim.png")), QString(), 75);
        QVERIFY(!ExecuteImageEditor(gif, true));
        const QString png = m_files->filePath(QStringLiteral("anim.png"));
        QCOMPARE(QImageReader(png).format(), QByteArray("png"));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), image);
        QCOMPARE(fileBytes(gif), before);
    }

    // A picture whose colours change from pixel to pixel, so the JPEG quality visibly changes the
    // file size: 30 must give a smaller file than 95.
    void convertToJpegAtTheChosenQuality()
    {
        const QString png = m_files->filePath(QStringLiteral("photo.png"));
        QImage photo(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
        QVERIFY(photo.save(png));
        const QString jpegFilter = QStringLiteral("JPEG (JPG) (*.jpg *.jpeg)");
        // Without an extension the filter's is appended.
        chooseInSaveDialog(m_files->filePath(QStringLiteral("low")), jpegFilter, 30);
        ExecuteImageEditor(png, true);
        chooseInSaveDialog(m_files->filePath(QStringLiteral("high.jpg")), jpegFilter, 95);
        ExecuteImageEditor(png, true);
        const QString low = m_files->filePath(QStringLiteral("low.jpg")),
                      high = m_files->filePath(QStringLiteral("high.jpg"));
        QCOMPARE(QImageReader(low).format(), QByteArray("jpeg"));
        QCOMPARE(QImageReader(high).format(), QByteArray("jpeg"));
        QVERIFY2(QFileInfo(low).size() < QFileInfo(high).size(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(QFileInfo(low).size()).arg(QFileInfo(high).size())));
    }

    // The save dialog opens on the picture's own name, and cancelling it writes nothing; a file
    // that does not exist brings neither the dialog nor any message.
    void convertCancelledWritesNothing()
    {
        const QString png = m_files->filePath(QStringLiteral("photo.png"));
        QVERIFY(savePicture(png, QSize(20, 20)));
        whenModalShown<TfrmImageSave>([](TfrmImageSave *dialog) {
            QVERIFY(dialog->dlgSaveImage->selectedFiles().value(0).endsWith(QLatin1String("/photo.png")));
            dialog->dlgSaveImage->reject();
        });
        QVERIFY(!ExecuteImageEditor(png, true));
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
        // A missing file is ignored: no dialog comes.
        QVERIFY(!ExecuteImageEditor(m_files->filePath(QStringLiteral("gone.png")), true));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // A file that does not decode as a picture gets exactly one message naming the file, and
    // ExecuteImageEditor returns false.
    void convertUnreadablePictureSaysSo()
    {
        const QString fake = writeTestFile(QStringLiteral("fake.gif"), "not a picture");
        QVERIFY(!ExecuteImageEditor(fake, true));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(fake));
    }

    // The damaged JPEG claims 30000x12000; the conversion refuses it with one message that names
    // the file and says it is damaged or too large.
    void convertDamagedPictureSaysSo()
    {
        const QString damaged = m_files->filePath(QStringLiteral("huge.jpg"));
        QVERIFY(QFile::copy(testPicture(QStringLiteral("progressive-claims-30000x12000.jpg")), damaged));
        QVERIFY(!ExecuteImageEditor(damaged, true));
        QCOMPARE(m_prompts.messages().size(), 1);
        const QString text = m_prompts.messages().first().text;
        QVERIFY2(text.contains(damaged) && text.contains(QLatin1String("damaged or too large")), qPrintable(text));
    }

    // A GIF of two frames: converting it warns that only the first frame is kept. Cancel at the
    // warning writes nothing; Ok writes a PNG whose first pixel is red, the first frame's colour.
    void convertAnimatedGifSaysOnlyTheFirstFrameIsKept()
    {
        const QString gif = m_files->filePath(QStringLiteral("moving.gif"));
        QVERIFY(writeAnimatedGif(gif, 6, 4));
        QCOMPARE(QImageReader(gif).imageCount(), 2);
        const QString png = m_files->filePath(QStringLiteral("moving.png"));
        // Cancelled at the warning: nothing is written.
        m_prompts.queueAnswer(PromptAnswer::Cancel);
        chooseInSaveDialog(png, QString(), 75);
        ExecuteImageEditor(gif, true);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().text.contains(QLatin1String("first frame")));
        QVERIFY(!QFileInfo::exists(png));
        m_prompts.queueAnswer(PromptAnswer::Ok);
        chooseInSaveDialog(png, QString(), 75);
        ExecuteImageEditor(gif, true);
        QCOMPARE(QImage(png).pixel(0, 0), qRgb(255, 0, 0));
    }

    // Saving onto the picture's own name brings the replace question, quoting the path; after Yes
    // the rewritten PNG has the same pixels as before, PNG being lossless.
    void convertOntoItsOwnName()
    {
        const QString png = m_files->filePath(QStringLiteral("same.png"));
        QVERIFY(savePicture(png, QSize(30, 20)));
        const QImage before(png);
        // The conversion asks before replacing; Yes there.
        m_prompts.queueAnswer(PromptAnswer::Yes);
        chooseInSaveDialog(png, QString(), 75);
        ExecuteImageEditor(png, true);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.messages().first().text,
                 png + QStringLiteral(" already exists.\nDo you want to replace it?"));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    }

    // ---- from the main window -----------------------------------------------------------------

    void insertImageFromTheMenu()
    {
        // The page is "<p></p>" and the selection start of 4 puts the insertion between its two
        // tags, as the expected text shows.
        auto window = makeWindow();
        QVERIFY(window);
        const QString pageFile = writeTestFile(QStringLiteral("index.html"), "<p></p>");
        QVERIFY(window->documents()->DocumentOpen(pageFile));
        window->SynEditor->setSelStart(4);
        QTemporaryDir outside;
        const QString picture = outside.filePath(QStringLiteral("big.png"));
        QVERIFY(savePicture(picture, QSize(400, 300)));
        // A different file of the picture's name already lies in the files folder, so copying the
        // picture there brings the replace question.
        const QString other = writeTestFile(QStringLiteral("big.png"), "not this one");

        bool coolWasOff = false;
        // This dialog is built by the window, so the real working-folder question appears and is
        // answered through its own watcher; each click of Cool needs a fresh watcher, since each
        // one answers a single prompt. The first round says No to replacing and the dialog stays;
        // the second says Yes and the dialog closes.
        whenModalShown<TfrmImage>([&](TfrmImage *f) {
            coolWasOff = !f->btnOK->isEnabled();
            QVERIFY(pick(*f, picture));
            f->txtAltText->setText(QStringLiteral("Big"));
            // The working-folder prompt: Yes; then the question about the other file there: No.
            m_prompts.queueAnswer(PromptAnswer::No);
            whenModalShown<TfrmWorkingPrompt>([](TfrmWorkingPrompt *prompt) { prompt->btnYes->click(); });
            f->btnOK->click();
            QVERIFY(f->isVisible());
            QCOMPARE(fileBytes(other), QByteArray("not this one"));
            // Again, and Yes to replacing it.
            m_prompts.queueAnswer(PromptAnswer::Yes);
            whenModalShown<TfrmWorkingPrompt>([](TfrmWorkingPrompt *prompt) { prompt->btnYes->click(); });
            f->btnOK->click();
        });
        // The menu item runs the dialog modally, and returns once the callback's second click has
        // accepted it and the markup has gone into the page.
        window->MenuClick(window->bars().action(QStringLiteral("miInsertImage")));
        QVERIFY(coolWasOff);
        // Exactly the two replace questions were counted; the working-folder questions came
        // through TfrmWorkingPrompt, not the message prompts.
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(window->SynEditor->Text(),
                 QStringLiteral("<p><img src=\"big.png\" width=\"400\" height=\"300\" alt=\"Big\" border=\"0\"></p>"));
        QCOMPARE(fileBytes(other), fileBytes(picture));

        // With a thumbnail of the copy, now in the working folder: no prompt.
        window->SynEditor->setText(QStringLiteral("<p></p>"));
        window->SynEditor->setSelStart(4);
        whenModalShown<TfrmImage>([&](TfrmImage *f) {
            QVERIFY(pick(*f, other));
            f->chkCreateThumbnail->setChecked(true);
            f->btnOK->click();
        });
        window->MenuClick(window->bars().action(QStringLiteral("miInsertImage")));
        QCOMPARE(window->SynEditor->Text(),
                 QStringLiteral("<p><a href=\"big.png\"><img src=\"tn_big.jpg\" width=\"50\" height=\"38\" "
                                "alt=\"\" border=\"0\"></a></p>"));
        QCOMPARE(QImageReader(m_files->filePath(QStringLiteral("tn_big.jpg"))).size(), QSize(50, 38));
    }

    // A fresh profile sets no working folder: the page's own folder stands in for it. A
    // picture in its img/ subfolder is inside it, so nothing is asked and nothing is copied
    // anywhere; the settings folder gets nothing, and no scratch file is left beside the page.
    void freshProfileUsesThePageFolder()
    {
        // The settings as a first start reads them.
        freshFolders();
        quietStart();
        QVERIFY2(WorkingFolder.isEmpty(), qPrintable(WorkingFolder));
        // With no working folder set, the folder in use must not fall back to the program's
        // settings folder.
        QVERIFY(CurrentWorkingFolder() != ProgramFolder);

        QTemporaryDir site;
        const QString pageFile = site.filePath(QStringLiteral("index.html"));
        {
            QFile file(pageFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p></p>");
        }
        QVERIFY(QDir(site.path()).mkdir(QStringLiteral("img")));
        const QString picture = site.filePath(QStringLiteral("img/logo.png"));
        QVERIFY(savePicture(picture, QSize(8, 6)));

        auto window = makeWindow();
        QVERIFY(window);
        QVERIFY(window->documents()->DocumentOpen(pageFile));
        // Opening the page makes its folder, with a trailing slash, the folder in use.
        QCOMPARE(CurrentWorkingFolder(), site.path() + QLatin1Char('/'));
        // A listing of the settings folder taken before the insert, so any file the insert writes
        // there shows up in the comparison at the end.
        const QStringList settingsBefore = TestSupport::filesBelow(ProgramFolder);
        m_prompts.clear();
        window->SynEditor->setSelStart(4);
        bool workingFolderAsked = false;
        QString startedIn;
        whenModalShown<TfrmImage>([&](TfrmImage *f) {
            startedIn = f->browser->folder();
            QVERIFY(pick(*f, picture));
            // The quotes and ampersand in the alt text come out as &quot; and &amp; in the
            // inserted markup.
            f->txtAltText->setText(QStringLiteral("Our logo & \"mark\""));
            // This watcher only records that the question came; the picture lies inside the page's
            // folder, so it must never fire.
            whenModalShown<TfrmWorkingPrompt>([&](TfrmWorkingPrompt *prompt) {
                workingFolderAsked = true;
                prompt->btnYes->click();
            });
            f->btnOK->click();
        });
        window->MenuClick(window->bars().action(QStringLiteral("miInsertImage")));
        QVERIFY(!workingFolderAsked);
        QVERIFY(m_prompts.messages().isEmpty());
        QCOMPARE(window->SynEditor->Text(),
                 QStringLiteral("<p><img src=\"img/logo.png\" width=\"8\" height=\"6\" "
                                "alt=\"Our logo &amp; &quot;mark&quot;\" border=\"0\"></p>"));
        // Canonical paths are compared, so a folder reached through a symbolic link still counts
        // as inside the settings folder.
        QVERIFY2(!QDir(startedIn).canonicalPath().startsWith(QDir(ProgramFolder).canonicalPath()),
                 qPrintable(startedIn));
        QCOMPARE(TestSupport::filesBelow(ProgramFolder), settingsBefore);
        // Exactly the picture and the page lie below the site folder, so nothing was copied there
        // and no scratch file was left.
        QCOMPARE(TestSupport::filesBelow(site.path()), QStringList({picture, pageFile})); // sorted: img/ first
    }

    void convertFromTheFileBrowserMenu()
    {
        auto window = makeWindow();
        QVERIFY(window);
        const QString png = m_files->filePath(QStringLiteral("shot.png"));
        QVERIFY(savePicture(png, QSize(12, 8)));
        // The file browser's selection is set directly, so the menu item converts that file
        // without any browsing.
        window->SelectedFilePath = png;
        QAction *convert = window->bars().action(QStringLiteral("miConvertImageFormat"));
        QVERIFY(convert);
        QCOMPARE(convert->text(), QStringLiteral("Convert Image Format..."));
        chooseInSaveDialog(m_files->filePath(QStringLiteral("shot.bmp")), QString(), 75);
        // The command is dispatched by its number with the action's text; the save dialog callback
        // was queued first, and the BMP is written beside the PNG.
        QVERIFY(window->dispatcher().MenuCommand(20910, convert->text(), QString()));
        QCOMPARE(QImageReader(m_files->filePath(QStringLiteral("shot.bmp"))).format(), QByteArray("bmp"));
        // The item-less command converts too and inserts nothing.
        const QString pageFile = writeTestFile(QStringLiteral("index.html"), "<p></p>");
        QVERIFY(window->documents()->DocumentOpen(pageFile));
        chooseInSaveDialog(m_files->filePath(QStringLiteral("shot.gif")), QString(), 75);
        // The same conversion run with no item text still converts, to GIF here, and leaves the
        // open page's text unchanged.
        QVERIFY(window->dispatcher().MenuCommand(20909, QString(), QString()));
        QCOMPARE(QImageReader(m_files->filePath(QStringLiteral("shot.gif"))).format(), QByteArray("gif"));
        QCOMPARE(window->SynEditor->Text(), QStringLiteral("<p></p>"));
    }
};

TESSALINE_TEST_MAIN(TestImageDialog, QApplication)
#include "tst_imagedialog.moc"
