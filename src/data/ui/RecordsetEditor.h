#pragma once

#include "RecordEditor.h"

#include <memory>

class Recordset;

// A record editor over one record set: its rows are the records, in the record set's order.
class RecordsetEditor : public RecordEditor
{
    Q_OBJECT

public:
    ~RecordsetEditor() override;

protected:
    explicit RecordsetEditor(QWidget *parent = nullptr);

    // Whether the record set stands on a row.
    bool hasCurrent() const;

    long recordCount() const override;
    long recordPosition() const override;
    void goToRecord(long position) override;
    QVariant bookmark() const override;
    void goToBookmark(const QVariant &bookmark) override;

    std::unique_ptr<Recordset> m_rs;
};
