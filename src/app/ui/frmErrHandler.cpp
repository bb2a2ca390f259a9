/*
 * Builds the modal message window from one MessageReport. The constructor lays out a white top
 * panel with the icon and bold description, a hidden report area and a button bar. It then picks
 * the icon and buttons from bits of the style and fills the report text. The window opens at a
 * fixed width and at the height of its compact layout, centred on the primary screen, and expand
 * shows the report and grows the window by ExpandBy pixels. Each answer button goes through
 * finish, which records the code that showModal returns. The report is two read-only boxes side by
 * side, labels and values, kept line for line by wrapText, reportLabels and reportValues.
 */
#include "frmErrHandler.h"

#include "ErrorReportMail.h"
#include "Helpers.h"
#include "ImageList.h"
#include "Messages.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// Fixed width of the window; the text widths of the top panel and of the report are both derived
// from it.
const int WindowWidth = 460;
const int IconSize = 32;
// Width of the label box of the report, which is also subtracted when the description is wrapped
// for the value box.
const int LabelColumnWidth = 92;
// Height limits of the top panel, whatever the length of the description.
const int MinimumTopHeight = 84;
const int MaximumTopHeight = 320;
} // namespace

frmErrHandler::frmErrHandler(const MessageReport &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("frmErrHandler"));
    setWindowTitle(QLatin1Char(' ') + AppTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The order matters: the build step creates the widgets that choosing the icon and buttons and
    // filling the report then use, and the report is wrapped in the value box's font.
    buildWindow();
    chooseIcon();
    chooseButtons();
    fillReport();

    // Compact: only the message, its icon and the buttons.
    m_compactHeight = layout()->sizeHint().height();
    // The compact height is measured while the report area and the Report Error button are still
    // hidden, so expand can grow the window from it.
    setFixedSize(WindowWidth, m_compactHeight);
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmErrHandler::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // No constraint, so the layout does not override the fixed sizes set here and by expand.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildReportArea(), 1);
    layout->addWidget(buildButtonBar());
}

QWidget *frmErrHandler::buildTopPanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("picTop"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);
    panel->setFrameShape(QFrame::NoFrame);

    imgIcon = new QLabel;
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setFixedSize(IconSize, IconSize);
    txtDescription = new QLabel(m_report.description);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setWordWrap(true);
    txtDescription->setTextFormat(Qt::PlainText);
    txtDescription->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txtDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = txtDescription->font();
    bold.setBold(true);
    txtDescription->setFont(bold);

    // A very long text scrolls inside the panel rather than growing the window off screen.
    auto *scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(txtDescription);
    scroller->viewport()->setAutoFillBackground(false);
    txtDescription->setAutoFillBackground(false);

    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(16);
    row->addWidget(imgIcon, 0, Qt::AlignVCenter);
    row->addWidget(scroller, 1);
    // Width left for the description: 460 less the side margins (18 and 18), the spacing (16) and
    // the icon (32), that is 376 pixels.
    const int textWidth = WindowWidth - 18 - 18 - 16 - IconSize;
    const int textHeight = txtDescription->heightForWidth(textWidth);
    // Adds the vertical margins of 16 and 16 and holds the result between the limits. For example,
    // a one-line text 20 pixels tall gives 52, which is raised to 84, while a text of 400 pixels
    // is held to 320 and scrolls.
    panel->setFixedHeight(std::clamp(textHeight + 32, MinimumTopHeight, MaximumTopHeight));
    return panel;
}

QWidget *frmErrHandler::buildReportArea()
{
    fraReport = new QFrame;
    fraReport->setObjectName(QStringLiteral("fraReport"));
    fraReport->setFrameShape(QFrame::NoFrame);
    fraReport->setMinimumHeight(0);
    auto *caption = new QLabel(QStringLiteral("Additional Error Information"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    txtValue = new QPlainTextEdit;
    txtValue->setObjectName(QStringLiteral("txtValue"));
    // Column of labels without scroll bars; it follows the scrolling of the value box through the
    // connection below.
    txtValue->setFixedWidth(LabelColumnWidth);
    txtValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtValue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtData = new QPlainTextEdit;
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QPlainTextEdit *box : { txtValue, txtData }) {
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setFrameShape(QFrame::NoFrame);
        box->setMinimumHeight(0);
        box->setBackgroundVisible(false);
    }
    QPalette grey = txtValue->palette();
    // The label box takes the window colour, so it reads as a caption column beside the values.
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    txtValue->setPalette(grey);
    // One-way link: scrolling the values scrolls the labels with them, which keeps each label on
    // the line of its value.
    connect(txtData->verticalScrollBar(), &QScrollBar::valueChanged, txtValue->verticalScrollBar(),
        &QScrollBar::setValue);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(0);
    boxes->addWidget(txtValue);
    boxes->addWidget(txtData, 1);
    auto *layout = new QVBoxLayout(fraReport);
    layout->setContentsMargins(12, 8, 12, 0);
    layout->addWidget(caption);
    layout->addLayout(boxes, 1);
    // Hidden until expand, so it is not counted in the compact height.
    fraReport->hide();
    return fraReport;
}

QWidget *frmErrHandler::buildButtonBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("fraButtons"));
    imgMore = new QToolButton;
    imgMore->setObjectName(QStringLiteral("imgMore"));
    imgMore->setAutoRaise(true);
    imgMore->setIcon(imgListMain().icon(QStringLiteral("DOWNARROW")));
    imgMore->setToolTip(QStringLiteral("Show more information"));
    connect(imgMore, &QToolButton::clicked, this, &frmErrHandler::expand);

    cmdReportError = new QPushButton(QStringLiteral("&Report Error"));
    cmdReportError->setObjectName(QStringLiteral("cmdReportError"));
    cmdReportError->setToolTip(QStringLiteral("Email an Error Report to Calidora "));
    SetButtonPicture(QStringLiteral("EMAIL"), cmdReportError);
    cmdReportError->setAutoDefault(false);
    // Shown only once the report is expanded.
    cmdReportError->hide();
    connect(cmdReportError, &QPushButton::clicked, this, &frmErrHandler::reportError);

    cmdOK = makeButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), AnsOk);
    cmdYes = makeButton(QStringLiteral("cmdYes"), QStringLiteral("&Yes"), AnsYes);
    cmdNo = makeButton(QStringLiteral("cmdNo"), QStringLiteral("&No"), AnsNo);
    cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), AnsCancel);
    cmdHelp = new QPushButton(QStringLiteral("&Help"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Show help for this screen"));
    cmdHelp->setAutoDefault(false);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_report.helpTopic); });

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 12, 10);
    row->addWidget(imgMore);
    row->addWidget(cmdReportError);
    row->addStretch(1);
    for (QPushButton *button : { cmdOK, cmdYes, cmdNo, cmdCancel, cmdHelp })
        row->addWidget(button);
    return bar;
}

QPushButton *frmErrHandler::makeButton(const QString &name, const QString &caption, int result)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumWidth(76);
    button->setAutoDefault(false);
    // Each answer button closes the window with its own code through finish.
    connect(button, &QPushButton::clicked, this, [this, result] { finish(result); });
    return button;
}

void frmErrHandler::chooseIcon()
{
    QString key = QStringLiteral("INFORMATION");
    // Only the bits under mask 0x70 pick the icon; any other value, including none, keeps
    // INFORMATION.
    switch (m_report.style & 0x70) {
    case MsgCritical:
        key = QStringLiteral("CRITICAL");
        break;
    case MsgQuestion:
        key = QStringLiteral("QUESTION");
        break;
    case MsgExclamation:
        key = QStringLiteral("EXCLAMATION");
        break;
    default:
        break;
    }
    imgIcon->setPixmap(imgListMain().pixmap(key, IconSize));
    imgIcon->setProperty("pictureKey", key);
}

void frmErrHandler::chooseButtons()
{
    // The low three bits choose the buttons. MsgYesNo and MsgYesNoCancel show Yes and No, and any
    // other value shows OK. Cancel is added for MsgOkCancel and MsgYesNoCancel.
    const quint32 buttons = m_report.style & 0x7;
    const bool yesNo = buttons == MsgYesNo || buttons == MsgYesNoCancel;
    cmdOK->setVisible(!yesNo);
    cmdYes->setVisible(yesNo);
    cmdNo->setVisible(yesNo);
    cmdCancel->setVisible(buttons == MsgOkCancel || buttons == MsgYesNoCancel);
    // A help topic of -1 means there is no help, so no Help button is shown.
    cmdHelp->setVisible(m_report.helpTopic != -1);
    // Yes or OK becomes the default and takes focus, so Enter gives that answer.
    QPushButton *first = yesNo ? cmdYes : cmdOK;
    first->setDefault(true);
    first->setFocus();
}

QStringList frmErrHandler::wrapText(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    // Two-character line ends are made single, so each line break splits exactly once.
    const QString normalised = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragraph : normalised.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // A word longer than the width is broken anywhere rather than running past it.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A line's text range is known only once its width is set, so the width is set before
            // textStart and textLength are read. Spaces left at a break are trimmed.
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines.append(QString());
    }
    return lines;
}

QStringList frmErrHandler::reportLabels(int descriptionLines)
{
    // Description: heads the first description line and blanks fill its other lines, so each label
    // sits beside its value. For example, 3 description lines give Description:, two blanks and
    // then the nine other labels, 12 lines in all. Zero lines still give one Description: line,
    // matching the empty value line of reportValues.
    QStringList labels { QStringLiteral("Description:") };
    for (int i = 1; i < descriptionLines; ++i)
        labels.append(QString());
    labels << QStringLiteral("Date-Time:") << QStringLiteral("Error #:")
           << QStringLiteral("Module:") << QStringLiteral("Procedure:") << QStringLiteral("Source:")
           << QStringLiteral("DLL Error:") << QStringLiteral("User Name:")
           << QStringLiteral("Sec. Level:") << QStringLiteral("Stack:");
    return labels;
}

QStringList frmErrHandler::reportValues(
    const MessageReport &report, const QStringList &descriptionLines)
{
    // An empty description still takes one line, so that it stays opposite the Description: label.
    QStringList values = descriptionLines.isEmpty() ? QStringList { QString() } : descriptionLines;
    values << report.dateTime << QString::number(report.number) << report.module << report.procedure
           << report.source << report.dllError << report.userFullName << report.userSecurityLevel;
    QString stack = report.stack;
    stack.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList stackLines = stack.split(QLatin1Char('\n'));
    // Trailing empty lines of the stack are dropped, and an empty stack still gives one line
    // opposite Stack:. Further stack lines run on below the last label.
    while (!stackLines.isEmpty() && stackLines.last().isEmpty())
        stackLines.removeLast();
    values << (stackLines.isEmpty() ? QStringList { QString() } : stackLines);
    return values;
}

void frmErrHandler::fillReport()
{
    // Wrap width of the description in the value box: the window width less the report margins (12
    // and 12), the label column (92), 12 more and the value box's scroll bar. With a 16-pixel
    // scroll bar that is 460-24-92-12-16 = 316.
    const int width = WindowWidth - 24 - LabelColumnWidth - 12
        - txtData->verticalScrollBar()->sizeHint().width();
    const QStringList description = wrapText(m_report.description, txtData->font(), width);
    // The number of wrapped description lines sets the number of blank labels, so both boxes have
    // the same number of lines.
    txtValue->setPlainText(reportLabels(static_cast<int>(description.size())).join('\n'));
    txtData->setPlainText(reportValues(m_report, description).join('\n'));
}

void frmErrHandler::expand()
{
    // Expands once only; later clicks do nothing.
    if (m_expanded)
        return;
    m_expanded = true;
    imgMore->hide();
    cmdReportError->show();
    fraReport->show();
    // Grows one pixel at a time and repaints each step so the opening is seen. After the loop the
    // height is the compact height plus 214.
    for (int step = 1; step <= ExpandBy; ++step) {
        setFixedHeight(m_compactHeight + step);
        repaint();
    }
}

void frmErrHandler::reportError()
{
    // Hands Run a mail link built from the report's log entry text.
    Run(ErrorReportMailto(LogEntryText(m_report)));
}

void frmErrHandler::finish(int result)
{
    // The code is stored before done, so showModal can return it after exec ends.
    m_result = result;
    done(result);
}

int frmErrHandler::showModal()
{
    // Reset first, so closing from the title bar or with Esc, which do not pass through finish,
    // answers 0.
    m_result = 0;
    exec();
    return m_result;
}
