#pragma once

class QPainter;
class QPrinter;
class QRect;
class QWidget;

// "Print Screen": a picture of a window printed on one page, through the print dialog.
class ScreenPrint
{
public:
    // Asks for the printer with the print dialog, then prints the window's picture on it, as
    // large as the page allows without changing its proportions. False when the dialog was
    // cancelled or the printer could not be started.
    static bool File_Print(QWidget *window, QPrinter &printer);
    // Paints the window's picture into a page rectangle, centred and scaled to fit.
    static void paint(QWidget *window, QPainter &painter, const QRect &page);
};
