#pragma once

#include <QComboBox>

// A lookup box of the item form: an editable, sorted drop-down list of the values of one lookup
// table that also takes typed text. While locked it shows its text but cannot be changed: no
// drop-down, no stepping through the list with keys or the wheel, no typing.
class LookupBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupBox(QWidget *parent = nullptr);

    // Replaces the list with the values, sorted without regard to case; the text stays.
    void setValues(QStringList values);
    // Adds one value at its sorted place when the list does not hold it yet.
    void addValue(const QString &value);

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_locked = false;
};
