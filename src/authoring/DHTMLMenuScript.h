#pragma once
// Turning a menu design into its script: the template dhtml.dat of the data folder holds
// the whole menu script with %Name% placeholders; the item arrays and the option values
// are filled in, and the text is either handed to the document or wrapped into a small
// page that the desktop's browser shows.

#include "authoring/DHTMLMenuModel.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Text put between double or single quotes of a script: backslashes, quotes and line
// breaks escaped, "</" written "<\/" and "<!--" written "\x3C!--" so that the text can
// never end the script element it stands in.
QString EscapeScriptString(const QString &text);

// The item arrays, one line per item in tree order, each root group after an empty
// line: Menu1=new Array("text","link","",children,height,width); with sub-items indented
// by one blank more than their name has "_". Names are stored into the records.
QString BuildMenuArrays(MenuModel &model);

// The 45 placeholders (without their percent signs) in their table order.
const QStringList &MenuPlaceholderNames();
// Each placeholder with its value for the design; the items are numbered on the way.
QList<QPair<QString, QString>> MenuPlaceholderValues(MenuModel &model, const MenuOptions &options);

// The template with the placeholders filled in one pass: every occurrence of each of the
// 45 names (case-sensitive) takes its value; anything else between percent signs stays,
// and the values are never searched again. Every line of the result, the last one
// included, ends with CR LF.
QString FillMenuTemplate(const QString &templateText, MenuModel &model, const MenuOptions &options);

// Where the designer reads its template: dhtml.dat of the data folder.
QString MenuTemplatePath();
// The template's text; false when there is no such file or it cannot be read.
bool LoadMenuTemplate(const QString &path, QString &text);

// The preview page around filled text: the page starts on the template's first line and
// ends with a line of its own; UTF-8 with a byte-order mark.
QByteArray MenuPreviewPage(const QString &filledText);
// The six arrow pictures the script refers to.
const QStringList &MenuArrowFiles();
// Writes the preview page as ~dhtml.htm into the folder with the six arrows of the data
// folder copied beside it; returns the page's path, or an empty one with the reason.
QString WriteMenuPreview(const QString &folder, const QString &filledText, QString *error);
