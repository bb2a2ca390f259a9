#pragma once

#include "JobTrigger.h"

#include <QList>

// The triggers of one job, numbered from 1.
class JobTriggers
{
public:
    // A new trigger on the job (a daily one at 00:00); the reference lives until the next Add.
    JobTrigger &Add()
    {
        m_triggers.append(JobTrigger());
        return m_triggers.last();
    }
    void Add(const JobTrigger &trigger) { m_triggers.append(trigger); }
    int Count() const { return int(m_triggers.size()); }
    const JobTrigger &Item(int index) const { return m_triggers.at(index - 1); }
    JobTrigger &Item(int index) { return m_triggers[index - 1]; }
    QList<JobTrigger>::const_iterator begin() const { return m_triggers.cbegin(); }
    QList<JobTrigger>::const_iterator end() const { return m_triggers.cend(); }

private:
    QList<JobTrigger> m_triggers;
};
