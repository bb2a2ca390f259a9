/*
 * The shared frame of the item form windows, which subclasses finish by adding widgets to
 * optionsRow and implementing fillReport and storeSettings. showForm drives each display: it opens
 * the built-in report, points it at the data file, selects the current item, sets the company
 * name, lets the subclass fill in its formulas, chooses the stored form printer and hands the
 * report to the viewer. Refresh and every way of closing store the subclass's choices first. The
 * viewer's zoom is saved on each change and restored after every display, under the same settings
 * section the subclass helpers use.
 */
#include "ItemFormWindow.h"

#include "Database.h"
#include "Helpers.h"
#include "InstalledPrinters.h"
#include "LabelFormulas.h"
#include "Messages.h"
#include "PictureButton.h"
#include "ReportCatalogue.h"
#include "ReportViewer.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const QString ItemFormWindow::Section = QStringLiteral("Calidora Form");

ItemFormWindow::ItemFormWindow(const QString &caption, const QString &reportName, QWidget *parent)
    : QDialog(parent)
    , m_reportName(reportName)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 800);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_options = new QHBoxLayout;
    // Stretch 1 lets the options row take the spare width, so the buttons stay at the right edge.
    top->addLayout(m_options, 1);
    auto *buttons = new QVBoxLayout;
    cmdRefresh = PictureButton(
        this, QStringLiteral("&Refresh"), QStringLiteral("cmdRefresh"), QStringLiteral("REFRESH"));
    cmdClose = PictureButton(
        this, QStringLiteral("&Close"), QStringLiteral("cmdClose"), QStringLiteral("CLOSE"));
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);
    CRViewer1 = new ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setGroupTreeShown(false);
    // The viewer takes all the height left below the options and buttons.
    layout->addWidget(CRViewer1, 1);

    connect(cmdRefresh, &QPushButton::clicked, this, &ItemFormWindow::cmdRefresh_Click);
    // Close goes through reject and so through done, which stores the settings and the window
    // position.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CRViewer1, &ReportViewer::zoomChanged, this, [](int level) {
        App().SaveSetting(Section, QStringLiteral("ZoomLevel"), QString::number(level));
    });
    connect(CRViewer1, &ReportViewer::reportSourceError, this, &ItemFormWindow::reportSourceError);
}

ItemFormWindow::~ItemFormWindow() = default;

void ItemFormWindow::cmdRefresh_Click()
{
    PlaySound(QStringLiteral("Click"));
    // Choices are stored before the report is rebuilt, so they are kept even when showing the
    // report fails.
    storeSettings();
    showForm();
}

void ItemFormWindow::showForm()
{
    try {
        // The report is reopened from its file on every display, so formula texts and the printer
        // chosen for an earlier display do not carry over.
        m_report.open(ReportCatalogue::builtInPath(m_reportName));
        m_report.setLocation(App().DataPathAndFileName());
        m_report.setPassword(
            QStringLiteral("\n") + Database::passwordFromConnect(App().dbPassWord()));
        m_report.verifyDatabase();
        // Only the current item's record is selected.
        m_report.setSelectionFormula(LabelFormulas::itemSelection(App().ItemNo()));
        setText(QStringLiteral("{@CompanyName}"), App().CompanyName());
        fillReport();
        // The device name comes from the startup settings, not from this window's section; it is
        // passed on even when find reports no installed printer, because the name itself is kept.
        const QString device
            = App().GetSetting(QStringLiteral("Startup"), QStringLiteral("FormPrinter"));
        const InstalledPrinters::Printer printer = InstalledPrinters::find(device);
        m_report.selectPrinter(printer.driver, device, printer.port);
        CRViewer1->setReportSource(&m_report);
        CRViewer1->setGroupTreeShown(false);
        CRViewer1->viewReport();
        // Zoom is applied after viewReport; with no stored level it falls back to "1".
        CRViewer1->zoom(
            App().GetSetting(Section, QStringLiteral("ZoomLevel"), QStringLiteral("1")).toInt());
    } catch (const std::exception &e) {
        ::ReportError(QStringLiteral("showForm"), e);
    }
}

void ItemFormWindow::setText(const QString &field, const QString &text)
{
    // Every formula name that matches without regard to case is set; when none matches, the report
    // is left unchanged.
    for (const QString &name : m_report.formulaFieldNames()) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            m_report.setFormulaText(name, LabelFormulas::multiLineLiteral(text));
    }
}

QString ItemFormWindow::setting(const char *key, const QString &fallback)
{
    return App().GetSetting(Section, QString::fromLatin1(key), fallback);
}

bool ItemFormWindow::flag(const char *key)
{
    // A missing setting counts as on; a stored value that is not a number reads as 0 and so as
    // off.
    return setting(key, QStringLiteral("1")).toInt() != 0;
}

void ItemFormWindow::save(const char *key, const QString &value)
{
    App().SaveSetting(Section, QString::fromLatin1(key), value);
}

void ItemFormWindow::saveFlag(const char *key, bool on)
{
    save(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ItemFormWindow::reportSourceError(const QString &text, long code)
{
    // A code of 0 is not reported.
    if (code != 0)
        ShowMessage(
            QStringLiteral("CRViewer1_Error"), objectName(), MsgExclamation | MsgNoLog, text, code);
}

void ItemFormWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the window again after hiding it must not move it back to the stored position.
    if (m_shown)
        return;
    m_shown = true;
    FormPosition(QStringLiteral("Load"), this);
}

void ItemFormWindow::done(int result)
{
    // Runs for every way the dialog ends (Close, Escape, accept), so choices and position are
    // saved each time.
    storeSettings();
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
