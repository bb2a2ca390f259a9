#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A group of the report window's explorer bar: a header button with a caption that folds or
// unfolds the panel beneath it.
class CollapsibleGroup : public QWidget
{
    Q_OBJECT

public:
    CollapsibleGroup(const QString &key, const QString &caption, QWidget *parent = nullptr);

    QString key() const { return objectName(); }
    QString caption() const;
    // The panel the group hosts; the group takes it.
    void setPanel(QWidget *panel);
    QWidget *panel() const { return m_panel; }

    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton *m_header;
    QVBoxLayout *m_layout;
    QWidget *m_panel = nullptr;
};
