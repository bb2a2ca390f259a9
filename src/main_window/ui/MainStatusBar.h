#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;

// The main window's status bar with its five panels "DIR", "PASTDUE", "DATE", "TIME" and
// "USER", each a picture and a text.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    // The text of a panel by key.
    QString panelText(const QString &key) const;
    // Sets a panel's text and, when given, its picture key.
    void setPanel(const QString &key, const QString &text, const QString &picture = QString());
    // The picture key a panel shows.
    QString panelPicture(const QString &key) const;
    // Shows the date and time of the clock in the "DATE" and "TIME" panels and keeps them
    // current while the window lives.
    void startClock();
    // Writes the clock's date and time into their panels (the clock timer calls it).
    void showClock();
    // How often the date and time panels are brought up to date, in milliseconds.
    static constexpr int ClockInterval = 1000;

private:
    struct Panel {
        QLabel *picture = nullptr;
        QLabel *text = nullptr;
        QString pictureKey;
    };
    void addPanel(const QString &key, int minimumWidth, bool stretch);

    QHash<QString, Panel> m_panels;
    QTimer *m_clock = nullptr;
};
