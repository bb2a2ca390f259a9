// The colour scheme applied to windows: gradient buttons, bar styles, theme colour family.
#include "Appearance.h"
#include "AppearanceKeeper.h"
#include "SettingsEvents.h"
#include "TestSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <gtest/gtest.h>

// CurrentThemeColour picks a theme colour family from the application style: the classic Windows
// style maps to 4 and Fusion to 0. The style is application-wide, so it is restored by name
// afterwards for the tests that follow.
TEST(Appearance, ThemeColourFollowsTheStyle)
{
    QStyle *before = QApplication::style();
    const QString beforeName = before->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_EQ(CurrentThemeColour(), 4) << "classic drawing without visual styles";
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(CurrentThemeColour(), 0);
    QApplication::setStyle(QStyleFactory::create(beforeName));
    // For each family 0..4 the light colour must be brighter than the dark one.
    for (int theme = 0; theme <= 4; ++theme)
        EXPECT_GT(ThemeLightColour(theme).lightness(), ThemeDarkColour(theme).lightness());
}

TEST(Appearance, ButtonsAndBarsFollowTheSettings)
{
    TestSettings s;
    s.start();
    QWidget window;
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    auto *colour = new QPushButton(QStringLiteral("Colour"), &window);
    colour->setObjectName(QStringLiteral("cmdColor"));
    auto *bar = new QToolBar(&window);
    auto *onBar = new QLabel(QStringLiteral("Sort"), bar);
    auto *plain = new QLabel(QStringLiteral("Name"), &window);

    // Gradient on with orientation 1 gives a horizontal gradient. Bar style 2 paints tool bars
    // with the highlight colour and their labels with HighlightedText, while labels off the bar
    // keep the normal text colour.
    s.app->setUseBtnGradient(1);
    s.app->setCommandBtnGradientOrientation(1);
    s.app->setCommandBarStyle(2);
    SetAppearance(&window);
    EXPECT_TRUE(ok->styleSheet().contains(QStringLiteral("x2:1, y2:0"))) << "across the button";
    EXPECT_TRUE(colour->styleSheet().isEmpty()) << "the colour button keeps its colour";
    EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("highlight")));
    EXPECT_EQ(onBar->palette().color(QPalette::WindowText),
        QApplication::palette().color(QPalette::HighlightedText));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText),
        QApplication::palette().color(QPalette::WindowText));

    // Turning both off and reapplying must clear the style sheets rather than leave the old ones.
    s.app->setUseBtnGradient(0);
    s.app->setCommandBarStyle(1);
    SetAppearance(&window);
    EXPECT_TRUE(ok->styleSheet().isEmpty());
    EXPECT_TRUE(bar->styleSheet().isEmpty());
}

TEST(Appearance, KeeperDressesEveryProgramWindowOnShowAndAfterAStore)
{
    TestSettings s;
    s.start();
    s.app->setUseBtnGradient(1);
    s.app->setShowToolTips(true);
    // The keeper dresses windows when they are shown and again when the settings announce a store;
    // windows named qt_colour_dialog are left alone.
    const AppearanceKeeper keeper;
    struct Case {
        const char *name;
        bool dressed;
    };
    const Case cases[] = { { "frmProbe", true }, { "qt_colour_dialog", false } };
    for (const Case &c : cases) {
        QDialog window;
        window.setObjectName(QString::fromLatin1(c.name));
        auto *ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setToolTip(QStringLiteral("Save and close"));
        window.show();
        EXPECT_EQ(!ok->styleSheet().isEmpty(), c.dressed) << c.name;

        // With tool tips off the keeper blanks them on dressed windows. When tool tips come back
        // on, the original text returns, so the keeper holds that text while it is hidden.
        s.app->setUseBtnGradient(0);
        s.app->setShowToolTips(false);
        s.app->events().announceStored();
        EXPECT_TRUE(ok->styleSheet().isEmpty()) << c.name;
        EXPECT_EQ(ok->toolTip().isEmpty(), c.dressed) << c.name;

        s.app->setUseBtnGradient(1);
        s.app->setShowToolTips(true);
        s.app->events().announceStored();
        EXPECT_EQ(!ok->styleSheet().isEmpty(), c.dressed) << c.name;
        EXPECT_EQ(ok->toolTip(), QStringLiteral("Save and close")) << c.name;
    }
}

TEST(Appearance, BackColourPaintsOptionsLabelsAndChecksOnly)
{
    QWidget window;
    auto *label = new QLabel(&window);
    auto *check = new QCheckBox(&window);
    auto *button = new QPushButton(&window);
    // Only labels and check boxes take the colour; buttons in the same list keep their palette.
    SetBackColor({ label, check, button }, QColor(Qt::yellow));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(check->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_NE(button->palette().color(QPalette::Window), QColor(Qt::yellow));
}
