#pragma once
// The web addresses of the Tools and Help items that open a page on the web. No address
// is built into the program: each comes from the [WebLinks] section of the settings
// file, one key per command code ("20704=https://..."). Only https addresses are
// opened, exactly as written (a query such as "?011u" often names the page itself); an
// item without a usable address is hidden. The HTML reference (20701) and the developer
// site (20706) default to public references.

#include <QList>
#include <QString>
#include <QUrl>

namespace WebLinks
{

inline constexpr char Section[] = "WebLinks";
// The code whose address is the maker's software page ("Go Get It").
inline constexpr int SoftwarePage = 20625;
// The code whose address is the maker's graphics page (also "Get Free Graphics...").
inline constexpr int GraphicsPage = 20619;

// Every code whose item opens a [WebLinks] address.
const QList<int> &codes();
bool isWebLinkCode(int code);

// The address to open for a raw value: an https URL with a host and without user
// information, query and fragment kept; empty for anything else.
QString safeAddress(const QString &value);
// The address of a code from the settings file (or its public default); empty when none.
QString address(int code, const QString &iniFile);

// Whether the help view's location may go to the desktop's browser: http(s) addresses,
// or a file inside the help folder (compared by canonical path).
bool externalViewAllowed(const QUrl &location, const QString &helpFolder);

} // namespace WebLinks
