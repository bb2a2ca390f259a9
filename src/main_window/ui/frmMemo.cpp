/*
 * Edits the Memo field of one item in a dialog. The item number is captured when the dialog opens,
 * so later writes go to that item. m_shown holds the last saved memo, and m_dataChanged tracks
 * whether the text differs from it. Save writes and keeps the dialog open, OK writes and closes,
 * and Cancel closes without writing. writeMemo performs every write as one audited transaction and
 * emits memoSaved after success.
 */
#include "frmMemo.h"

#include "Appearance.h"
#include "AuditedChange.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "Messages.h"
#include "PictureButton.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SaveQuestion.h"
#include "WindowHelpers.h"
#include "cApp.h"
#include "frmPrintMemo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmMemo");
const QString kMemo = QStringLiteral("Memo");

} // namespace

frmMemo::frmMemo(Database &db, PrimaryItems &items, const QVariant &shownMemo, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_items(items)
    , m_shown(shownMemo)
    , m_itemNo(items.itemNo())
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Memo Form"));
    buildControls();
    SetAppearance(this);
    // 5595 by 3225 twips.
    resize(373, 215);
    setMinimumSize(300, 150);
    QString memo;
    if (m_items.hasCurrent())
        memo = EmptyIfNull(m_items.rs()->value(kMemo));
    txtMemo->setPlainText(memo);
    // The connection is made after setPlainText, so filling the editor does not run the lambda;
    // the flag is cleared explicitly.
    m_dataChanged = false;
    connect(txtMemo, &QPlainTextEdit::textChanged, this,
        [this] { m_dataChanged = txtMemo->toPlainText() != EmptyIfNull(m_shown); });
}

frmMemo::~frmMemo() = default;

void frmMemo::buildControls()
{
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdUpdate = PictureButton(this, QStringLiteral("&Save"), QStringLiteral("cmdUpdate"),
        QStringLiteral("UPDATE"), QStringLiteral("Update (Save) the memo"));
    cmdPrint = PictureButton(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"),
        QStringLiteral("GPRINTER"), QString());
    cmdCancel = PictureButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"),
        QStringLiteral("CANCEL"), QStringLiteral("Exit the form without saving changes"));
    cmdOk = PictureButton(
        this, QStringLiteral("&OK"), QStringLiteral("cmdOk"), QStringLiteral("OK"), QString());
    connect(cmdUpdate, &QPushButton::clicked, this, &frmMemo::cmdUpdate_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMemo::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMemo::cmdCancel_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmMemo::cmdOk_Click);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : { cmdUpdate, cmdPrint, cmdCancel, cmdOk })
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtMemo, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

// Writes the memo of the item the window was opened for, with its audit row when asked, as
// one transaction. On failure the error is shown and nothing is kept.
bool frmMemo::writeMemo(const QVariant &value, bool audit, const QString &procedure)
{
    ProcGuard guard(procedure, kModule);
    const QString text = txtMemo->toPlainText();
    // The confirmation is asked only for an audited write, before any transaction starts; No
    // returns false and writes nothing.
    if (audit && !SaveChangesConfirmed(procedure, kModule))
        return false;
    try {
        AuditedChange audited(m_db, QStringLiteral("ItemMaster"), QString::number(m_itemNo));
        if (!m_items.saveValue(m_itemNo, kMemo, value))
            return false;
        if (audit)
            audited.setFieldChanged(kMemo, EmptyIfNull(m_shown), text);
        audited.commit();
    } catch (const std::exception &error) {
        if (m_items.rs() && m_items.rs()->editMode() != EditMode::None)
            m_items.rs()->cancelUpdate();
        ReportItemError(procedure, error);
        return false;
    }
    if (audit) {
        // After an audited save, the saved text becomes the new baseline for later comparisons and
        // for the next audit row's old value.
        m_shown = NullIfEmpty(text);
        m_dataChanged = false;
    }
    emit memoSaved();
    return true;
}

void frmMemo::cmdUpdate_Click()
{
    PlaySound(QStringLiteral("Update"));
    const QString text = txtMemo->toPlainText();
    // Writes the raw text, where an empty memo is an empty string rather than null. It audits, and
    // so asks for confirmation, only when the text differs from m_shown. With m_shown "abc" and
    // text "abc", the value is written with no question and no audit row.
    writeMemo(text, text != EmptyIfNull(m_shown), QStringLiteral("cmdUpdate_Click"));
}

void frmMemo::cmdOk_Click()
{
    PlaySound(QStringLiteral("Click"));
    const QString text = txtMemo->toPlainText();
    const bool audit = m_dataChanged && text != EmptyIfNull(m_shown);
    // accept runs only on success, so after a failure the dialog stays open with the typed text.
    if (writeMemo(NullIfEmpty(text), audit, QStringLiteral("cmdOk_Click")))
        accept();
}

void frmMemo::cmdCancel_Click()
{
    PlaySound(QStringLiteral("Click"));
    reject();
}

void frmMemo::cmdPrint_Click()
{
    PlaySound(QStringLiteral("Click"));
    // The print dialog is modal over this one and is destroyed when it closes.
    frmPrintMemo print(this);
    print.exec();
}

void frmMemo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    FormPosition(QStringLiteral("Load"), this);
}

void frmMemo::done(int result)
{
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
