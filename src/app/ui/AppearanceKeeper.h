#pragma once

#include <QObject>

// Dresses every window of the program (a dialog or main window whose object name starts with
// "frm") in the user's appearance when it is first shown, as if the window had called
// SetAppearance and ClearToolTips on load; the window then follows later stores of the
// settings. Installed on the application for as long as the keeper lives.
class AppearanceKeeper : public QObject
{
    Q_OBJECT
public:
    explicit AppearanceKeeper(QObject *parent = nullptr);
    ~AppearanceKeeper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
