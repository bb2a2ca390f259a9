#pragma once

#include "UiServices.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The message window: every message, question and error report of the program. It shows the
// icon and the buttons chosen by the style, a Help button for the message's topic, and on
// request the full error report with a button that mails it to support.
class frmErrHandler : public QDialog
{
    Q_OBJECT
public:
    // How much the window grows when the report is shown, in pixels.
    static constexpr int ExpandBy = 214;

    explicit frmErrHandler(const MessageReport &report, QWidget *parent = nullptr);

    // Shows the window modally; answers 1 OK, 2 Cancel, 6 Yes, 7 No, or 0 when it was closed
    // otherwise.
    int showModal();
    int result() const { return m_result; }
    bool isExpanded() const { return m_expanded; }

    // Shows the error report, growing the window step by step.
    void expand();

    // The label and value lines of the report, line for line: the description takes as many
    // lines as it wraps to at the given width in the given font.
    static QStringList reportLabels(int descriptionLines);
    static QStringList reportValues(
        const MessageReport &report, const QStringList &descriptionLines);
    // Lines a text wraps to at a width (explicit line breaks kept).
    static QStringList wrapText(const QString &text, const QFont &font, int width);

private:
    void buildWindow();
    QWidget *buildTopPanel();
    QWidget *buildReportArea();
    QWidget *buildButtonBar();
    QPushButton *makeButton(const QString &name, const QString &caption, int result);
    void chooseIcon();
    void chooseButtons();
    void fillReport();
    void reportError();
    void finish(int result);

    MessageReport m_report;
    int m_result = 0;
    bool m_expanded = false;
    int m_compactHeight = 0;

    QLabel *imgIcon = nullptr;
    QLabel *txtDescription = nullptr;
    QFrame *fraReport = nullptr;
    QPlainTextEdit *txtValue = nullptr;
    QPlainTextEdit *txtData = nullptr;
    QToolButton *imgMore = nullptr;
    QPushButton *cmdReportError = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QPushButton *cmdCancel = nullptr;
};
