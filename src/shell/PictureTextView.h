#pragma once
// Pictures in the program's text views (previews of generated markup, the table designer's
// cells). Left to itself, a Qt text view reads a picture its page names straight from the
// file, unchecked, and decodes it again for every repaint; when it gets no picture it
// reads the file once more by name. These views ask PictureForTextView instead, which
// reads through PictureReader and always answers with a picture.

#include <QHash>
#include <QImage>
#include <QVariant>
#include <QTextBrowser>
#include <QUrl>

// The picture a text view shows for an address its page names: a local file's picture, or
// a data: address's, read through PictureReader and turned as the file says. One larger
// than the view needs is decoded smaller and drawn at its own size all the same. Anything
// else, a picture refused or not found included, is a small placeholder, never null, with
// the reason in *error. A relative address is taken against context.
QImage PictureForTextView(const QUrl &name, const QUrl &context, QString *error = nullptr);
// Addresses of the program's own resources (":/..." and qrc:), which views load as usual.
bool IsProgramResource(const QUrl &name);

// The picture as a text view takes it: a view on the window's thread sets a page's
// background only from a pixmap.
QVariant TextViewResource(const QImage &picture);

// A text browser whose pictures come from PictureForTextView.
class PictureTextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit PictureTextBrowser(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHash<QString, QVariant> m_pictures;
};
