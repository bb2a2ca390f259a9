/*
 * Shows the About dialog: the application picture beside a bold title and mouse-selectable lines
 * for the version, build date, Qt version, the SQLCipher version of the open data file, the data
 * file path and the licensee, with an OK button that accepts the dialog.
 */
#include "frmAbout.h"

#include "Database.h"
#include "DbConnection.h"
#include "ImageList.h"
#include "Messages.h"
#include "ShortDate.h"
#include "SqlStatement.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The date this file was compiled, from the compiler's "Mmm dd yyyy".
QString buildDate()
{
    // __DATE__ pads a day below ten with a space, giving two spaces in a row; simplified()
    // collapses them, so the "MMM d yyyy" pattern can parse the text.
    const QDate date = QDate::fromString(
        QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // If parsing fails, the compiler's raw text is shown rather than nothing.
    return date.isValid() ? ShortDateText(date) : QString::fromLatin1(__DATE__);
}
} // namespace

QString frmAbout::cipherVersion(Database *database)
{
    // No database, a closed one, no result row or any thrown error all give an empty string, which
    // the dialog shows as "(no data file open)".
    if (!database || !database->isOpen())
        return {};
    try {
        auto st = database->connection()->prepare(QStringLiteral("PRAGMA cipher_version"));
        return st->step() ? st->value(0).toString() : QString();
    } catch (const std::exception &) {
        return {};
    }
}

frmAbout::frmAbout(Database *database, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + AppTitle());
    const QString cipher = cipherVersion(database);
    const QString company = App().CompanyName();
    // An empty company name gives the generic licence line in place of "Licensed to".
    m_lines = {
        QStringLiteral("Version ") + AppVersion(),
        QStringLiteral("Built ") + buildDate(),
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
        QStringLiteral("SQLCipher ")
            + (cipher.isEmpty() ? QStringLiteral("(no data file open)") : cipher),
        QStringLiteral("Data file: ") + App().DataPathAndFileName(),
        company.isEmpty() ? QStringLiteral("Licensed for use by its owner.")
                          : QStringLiteral("Licensed to ") + company + QLatin1Char('.'),
    };

    auto *picture = new QLabel(this);
    picture->setPixmap(imgListMain().pixmap(QStringLiteral("ABOUT"), 64));
    auto *title = new QLabel(AppTitle() + QLatin1Char(' ') + GetMessage(700), this);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is 1.3 times the default point size, so 9 pt becomes 11.7 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto *text = new QVBoxLayout;
    text->addWidget(title);
    for (const QString &line : std::as_const(m_lines)) {
        auto *label = new QLabel(line, this);
        // The lines can be selected with the mouse, so their details can be copied.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        text->addWidget(label);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    SetButtonPicture(QStringLiteral("OK"), cmdOK);
    // OK accepts the dialog, and as the default button it also answers Enter.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}
