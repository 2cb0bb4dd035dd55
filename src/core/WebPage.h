#pragma once
// The rules of File > Open From Web that need no network: which addresses are fetched and
// how they are completed, how a fetched body becomes text, and the text saved to a file.

#include <QByteArray>
#include <QString>

namespace WebPage
{

// Why an address is not fetched.
enum class AddressCheck {
    Ok,
    NotText,   // its file is a picture, an archive or a program
    NoScheme,  // it starts with neither http:// nor https://
    NoAddress, // nothing follows the scheme
};
AddressCheck checkAddress(const QString &address);

// The file types that are never fetched, as a mask list.
QString refusedMasks();

// A trailing "/" for an address that is a host name without a dot and nothing else
// ("http://intranet"), which names the same page. Every other address stays as typed: a
// path ("https://host/download" is not "https://host/download/"), a query or a fragment.
QString completeAddress(const QString &address);

// A fetched body as text: a byte-order mark, else valid UTF-8, else the charset the response
// names (as a <meta> charset would), else the page's <meta> charset, else Windows-1252.
struct DecodedBody {
    QString text;
    QString encoding; // the encoding the text was read with, to write it back in
    bool bom = false;
};
DecodedBody decodeBody(const QByteArray &body, const QByteArray &contentType);

// The charset parameter of a Content-Type header value, lower-cased; empty when none.
QString contentTypeCharset(const QByteArray &contentType);

// The text a fetched page is saved as: "<html>" in a line of its own first when the page has
// no html start tag (any letter case), every line break CR LF.
QString savedPageText(const QString &body);

} // namespace WebPage
