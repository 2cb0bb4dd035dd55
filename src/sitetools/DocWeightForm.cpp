/*
 * Builds the Document Weight dialog and fills it from ComputeDocWeight. The constructor lays out
 * the file list, the three weight boxes and the three download-time boxes with their start values.
 * load replaces those values when the page can be read. ExecuteDocWeight creates the dialog, calls
 * load, and hands the dialog and the load result to runReport.
 */
#include "sitetools/DocWeightForm.h"

#include "authoring/DialogSupport.h"
#include "sitetools/DocReports.h"
#include "sitetools/ReportDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

QLineEdit *valueBox(QWidget *parent, const char *name, const QString &label, const QString &start)
{
    auto *box = new QLineEdit(start, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(label);
    box->setReadOnly(true);
    return box;
}

QString kilobytes(qint64 bytes)
{
    // 2048 bytes gives "2 KB"; ReportNumberText truncates to two decimals.
    return ReportNumberText(double(bytes) / 1024) + QStringLiteral(" KB");
}

QString seconds(qint64 bytes, double rate)
{
    // Seconds are bytes divided by the rate; for example, 6400 bytes at Modem288Rate (3200) gives
    // "2 sec".
    return ReportNumberText(double(bytes) / rate) + QStringLiteral(" sec");
}

} // namespace

TfrmDocWeight::TfrmDocWeight(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDocWeight"));
    setWindowTitle(QStringLiteral("Document Weight"));
    setAccessibleName(windowTitle());
    resize(520, 420);

    auto *layout = new QVBoxLayout(this);
    lvResults = new QTreeWidget(this);
    lvResults->setObjectName(QStringLiteral("lvResults"));
    lvResults->setAccessibleName(QStringLiteral("Files"));
    lvResults->setRootIsDecorated(false);
    lvResults->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size")});
    // The file column takes the dialog's starting width less 85; the size column is 90 wide.
    lvResults->setColumnWidth(0, 520 - 85);
    lvResults->setColumnWidth(1, 90);
    layout->addWidget(lvResults, 1);

    auto *groups = new QHBoxLayout;
    auto *weightBox = new QGroupBox(QStringLiteral("Weight (File Size)"), this);
    weightBox->setAccessibleName(weightBox->title());
    auto *weightForm = new QFormLayout(weightBox);
    // The start text "0.0 KB" stays until a load succeeds, and the time boxes start empty. A
    // successful load writes "0 KB" for zero bytes, because ReportNumberText drops trailing zeros.
    const QString start = QStringLiteral("0.0 KB");
    txtDeps = valueBox(weightBox, "txtDeps", QStringLiteral("Dependencies"), start);
    txtDoc = valueBox(weightBox, "txtDoc", QStringLiteral("Document"), start);
    txtTotal = valueBox(weightBox, "txtTotal", QStringLiteral("Total"), start);
    weightForm->addRow(QStringLiteral("Dependencies:"), txtDeps);
    weightForm->addRow(QStringLiteral("Document:"), txtDoc);
    weightForm->addRow(QStringLiteral("Total:"), txtTotal);
    groups->addWidget(weightBox);

    auto *timeBox = new QGroupBox(QStringLiteral("Estimated Download Time"), this);
    timeBox->setAccessibleName(timeBox->title());
    auto *timeForm = new QFormLayout(timeBox);
    txt288 = valueBox(timeBox, "txt288", QStringLiteral("28.8 modem"), QString());
    txt566 = valueBox(timeBox, "txt566", QStringLiteral("56.6 modem"), QString());
    txt144 = valueBox(timeBox, "txt144", QStringLiteral("DSL/Cable"), QString());
    timeForm->addRow(QStringLiteral("28.8 modem:"), txt288);
    timeForm->addRow(QStringLiteral("56.6 modem:"), txt566);
    timeForm->addRow(QStringLiteral("DSL/Cable:"), txt144);
    groups->addWidget(timeBox);
    layout->addLayout(groups);

    auto *note = new QLabel(
        QStringLiteral("NOTE: Download time is estimated. Traffic conditions of the web may make it longer."), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *row = new QHBoxLayout;
    row->addStretch();
    btnClose = addReportCloseButton(this, row);
    layout->addLayout(row);
}

bool TfrmDocWeight::load(const QString &pagePath)
{
    const DocWeight weight = ComputeDocWeight(pagePath);
    if (!weight.ok)
        return false;
    // Clearing first makes a second load replace the rows instead of adding to them.
    lvResults->clear();
    for (const DocWeightRow &row : weight.rows)
        lvResults->addTopLevelItem(new QTreeWidgetItem(QStringList{row.file, row.size}));
    txtDeps->setText(kilobytes(weight.dependencyBytes));
    txtDoc->setText(kilobytes(weight.documentBytes));
    txtTotal->setText(kilobytes(weight.totalBytes()));
    // All three estimates use the total of page and dependencies, divided by the rates declared
    // with DocWeight.
    txt288->setText(seconds(weight.totalBytes(), Modem288Rate));
    txt566->setText(seconds(weight.totalBytes(), Modem566Rate));
    txt144->setText(seconds(weight.totalBytes(), BroadbandRate));
    return true;
}

void ExecuteDocWeight(const QString &pagePath)
{
    FormHolder<TfrmDocWeight> form(new TfrmDocWeight(DialogSupport::dialogOwner()));
    const bool loaded = form->load(pagePath);
    runReport(*form, loaded);
}
