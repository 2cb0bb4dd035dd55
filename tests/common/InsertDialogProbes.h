#pragma once
// Filling and confirming each insert dialog of the Insert and Format menus with plain
// values, for tests that run a command and only need its dialog answered.

#include "ModalWatcher.h"
#include "TestBytes.h"

#include "authoring/DHTMLMenuForm.h"
#include "authoring/FontForm.h"
#include "authoring/FormListForm.h"
#include "authoring/FormsForm.h"
#include "authoring/InsertFlashForm.h"
#include "authoring/ListForm.h"
#include "authoring/QuickTableForm.h"
#include "authoring/RuleForm.h"
#include "authoring/SoundForm.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QtTest>

// A click on the quick table's cell at (column, row), as the user's pointer gives it.
inline void clickQuickTableCell(TfrmQuickTable *table, int column, int row)
{
    QTableWidget *grid = table->StringGrid1;
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseMove(grid->viewport(), at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Confirms whichever insert dialog is shown, with a value in its main field.
inline void confirmAnyInsertDialog(QWidget *dialog)
{
    if (auto *font = dynamic_cast<TfrmFont *>(dialog)) {
        font->chkBold->setChecked(true);
        font->btnOK->click();
    } else if (auto *list = dynamic_cast<TfrmList *>(dialog)) {
        if (list->memList->toPlainText().isEmpty())
            list->memList->setPlainText(QStringLiteral("item"));
        list->btnOk->click();
    } else if (auto *rule = dynamic_cast<TfrmRule *>(dialog)) {
        rule->btnOK->click();
    } else if (auto *form = dynamic_cast<TfrmFormInsert *>(dialog)) {
        form->txtUrl->setText(QStringLiteral("send.cgi"));
        form->btnOk->click();
    } else if (auto *formList = dynamic_cast<TfrmFormList *>(dialog)) {
        formList->txtName->setText(QStringLiteral("choice"));
        formList->btnOK->click();
    } else if (auto *flash = dynamic_cast<TfrmInsertFlash *>(dialog)) {
        flash->txtFileName->setText(QStringLiteral("movie.swf"));
        flash->btnOk->click();
    } else if (auto *sound = dynamic_cast<TfrmSound *>(dialog)) {
        // Cool needs a sound: one of the test's own, in its program folder.
        const QString wav = ProgramFolder + QStringLiteral("probe.wav");
        QFile file(wav);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(TestBytes::wavBytes()) > 0);
        file.close();
        sound->FilesListSelectItem(wav);
        sound->btnOk->click();
    } else if (auto *table = dynamic_cast<TfrmQuickTable *>(dialog)) {
        clickQuickTableCell(table, 1, 1);
    } else if (auto *menu = dynamic_cast<TfrmDHTMLMenu *>(dialog)) {
        menu->btnAddRootItem->click();
        // The notice OK shows until it is turned off.
        if (!SettingsKeys::PromptsDHTMLMenuNote.read(IniFileName))
            whenModalShown([](QWidget *notice) { notice->close(); });
        menu->btnOk->click();
    } else {
        QFAIL("an insert dialog was expected");
    }
}
