/*
 * Shows a page file's dependencies in a modal report dialog, as a tree of expanded sections with a
 * button that copies a prepared list to the clipboard. ExecuteDocDep creates the form under the
 * dialog owner, calls load on it and passes load's result on to runReport. load clears the tree,
 * always adds the background section, and adds the document items and external links only when the
 * dependency computation reports success. The clipboard text comes from that computation, not from
 * the tree's contents.
 */
#include "sitetools/DocDepForm.h"

#include "authoring/DialogSupport.h"
#include "sitetools/DocReports.h"
#include "sitetools/ReportDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Adds a top-level caption item with one child per line and expands it; an empty list leaves the
// caption with no children.
QTreeWidgetItem *section(QTreeWidget *tree, const QString &caption, const QStringList &lines)
{
    auto *node = new QTreeWidgetItem(tree, QStringList{caption});
    for (const QString &line : lines)
        new QTreeWidgetItem(node, QStringList{line});
    node->setExpanded(true);
    return node;
}

} // namespace

TfrmDocDep::TfrmDocDep(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDocDep"));
    setWindowTitle(QLatin1String(DocDepCaption));
    setAccessibleName(windowTitle());
    resize(560, 420);

    auto *layout = new QVBoxLayout(this);
    tvDeps = new QTreeWidget(this);
    tvDeps->setObjectName(QStringLiteral("tvDeps"));
    tvDeps->setAccessibleName(QStringLiteral("Dependencies"));
    tvDeps->setHeaderHidden(true);
    tvDeps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvDeps, 1);

    auto *row = new QHBoxLayout;
    btnCopy = new QPushButton(QStringLiteral("Copy List to Clipboard"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setAccessibleName(btnCopy->text());
    btnCopy->setAutoDefault(false);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmDocDep::copyList);
    row->addWidget(btnCopy);
    row->addStretch();
    btnClose = addReportCloseButton(this, row);
    layout->addLayout(row);
}

bool TfrmDocDep::load(const QString &pagePath)
{
    const DocDependencies deps = ComputeDocDependencies(pagePath);
    // Clearing first keeps a repeated load from piling new sections onto old ones.
    tvDeps->clear();
    // The background section is added even when the page could not be read, so there is always a
    // first item to make current.
    QTreeWidgetItem *first = section(tvDeps, QStringLiteral("Background Image"), {deps.background});
    // The copy text is kept whether or not the page was read.
    m_copyText = deps.copyText;
    if (deps.ok) {
        section(tvDeps, QStringLiteral("Document Items"), deps.items);
        section(tvDeps, QStringLiteral("External Links"), deps.links);
    }
    // Selecting the first section puts keyboard navigation at the top of the tree.
    tvDeps->setCurrentItem(first);
    return deps.ok;
}

void TfrmDocDep::copyList()
{
    QApplication::clipboard()->setText(m_copyText);
}

void ExecuteDocDep(const QString &pagePath)
{
    FormHolder<TfrmDocDep> form(new TfrmDocDep(DialogSupport::dialogOwner()));
    // load runs before the dialog is shown, and its result decides how runReport treats the form.
    const bool loaded = form->load(pagePath);
    runReport(*form, loaded);
}
