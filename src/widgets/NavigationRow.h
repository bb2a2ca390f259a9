#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

// The record-navigation row of a window that moves through records one at a time: the move
// buttons First and Next at the left, the status line, Previous and Last at the right, and the
// record slider just above the status line. The row lays itself out across its width.
class NavigationRow : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationRow(QWidget *parent = nullptr);

    // 0 first, 1 next, 2 previous, 3 last.
    QPushButton *cmdMove(int index) const { return m_moves[index]; }
    QLabel *lblStatus() const { return m_status; }
    QSlider *Slider1() const { return m_slider; }

    void setStatusText(const QString &text);
    // The word the move buttons' tips use for a record ("item" unless set).
    void setRecordName(const QString &name);
    // Slider positions run from 1 to the number of records; position is counted from 1.
    // Setting them does not emit sliderMoved.
    void setRecordPosition(long count, long position);

signals:
    void moveClicked(int index);
    // The user moved the slider to a record position.
    void sliderMoved(long position);

private:
    QPushButton *m_moves[4] = {};
    QLabel *m_status = nullptr;
    QSlider *m_slider = nullptr;
};
