#pragma once

#include <QLocale>

// The user's locale for the life of the object (QLocale::setDefault), the one before it
// restored at the end. Test programs start in English (United States).
class TestLocale
{
public:
    TestLocale(QLocale::Language language, QLocale::Country country)
    {
        QLocale::setDefault(QLocale(language, country));
    }
    ~TestLocale() { QLocale::setDefault(m_previous); }
    TestLocale(const TestLocale &) = delete;
    TestLocale &operator=(const TestLocale &) = delete;

private:
    QLocale m_previous;
};
