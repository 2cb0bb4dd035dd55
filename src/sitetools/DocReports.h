#pragma once
// What the Document Weight and Document Dependencies reports show, worked out without
// widgets so that tests can call it on pages of their own.
//
// A value taken from a page is a file of the page's folder when it is a relative
// reference; a "file:" URL is that file; anything with another scheme ("http:", "https:",
// "mailto:", "data:"), a "//host" reference and a root-relative "/x" (the site's root is
// not known here) are not local files and are listed as written. Query, fragment and
// %-escapes are dealt with before the file is looked for.

#include <QList>
#include <QString>

struct ResolvedReference {
    QString written;   // as in the page
    QString localPath; // the file it names, clean and absolute; empty when not a local file
    QString display;   // what a report lists: the path, or the value as written

    bool isLocal() const { return !localPath.isEmpty(); }
};

// folder: the page's folder.
ResolvedReference ResolvePageReference(const QString &value, const QString &folder);

// A number as the reports show it: plain decimal, cut (not rounded) after two digits
// past the point, without trailing zeros ("1.5", "0.09", "10").
QString ReportNumberText(double value);

// The download rates the weight report estimates with, in bytes per second.
constexpr double Modem288Rate = 3200;
constexpr double Modem566Rate = 6400;
constexpr double BroadbandRate = 32000;

struct DocWeightRow {
    QString file;
    QString size; // "1.5 KB" or "Unknown"
};

struct DocWeight {
    bool ok = false; // false when the page could not be read
    QList<DocWeightRow> rows;
    qint64 dependencyBytes = 0;
    qint64 documentBytes = 0;
    qint64 totalBytes() const { return dependencyBytes + documentBytes; }
};

// The page's size and those of the files it uses, each file once.
DocWeight ComputeDocWeight(const QString &pagePath);

struct DocDependencies {
    bool ok = false;    // false when the page could not be read
    QString background; // the background's line
    QStringList items;  // the files the page uses, each once
    QStringList links;  // the pages and addresses it links to, in page order
    QString copyText;   // the three sections as the clipboard gets them
};

extern const char *const DocDepCaption;

DocDependencies ComputeDocDependencies(const QString &pagePath);

// The message both reports give when the page cannot be read.
extern const char *const DependencyErrorText;
