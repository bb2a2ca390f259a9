#pragma once

#include <QList>
#include <QString>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// The eighteen pages of the options window, each a frame with its caption, its description
// label (message 3270 plus the page's number) and its controls. The controls keep the names
// the options window gives them.
class OptionsPages
{
public:
    static constexpr int Count = 18;
    static constexpr int AdministratorOverride = 0;
    static constexpr int ReportDesignerPath = 6;
    static constexpr int UserDefinedFields = 8;
    static constexpr int HolidaysAndWorkdays = 10;

    // Builds every page as a child of owner (hidden until shown by the window).
    explicit OptionsPages(QWidget *owner);

    // The caption of a page by number.
    static QString caption(int page);
    // The number of the page with a caption; -1 when none has it.
    static int pageOf(const QString &caption);

    std::array<QGroupBox *, Count> frames {};
    std::array<QLabel *, Count> lblDesc {};

    // 0 Administrator Override
    QPushButton *cmdSetOptions = nullptr;
    // 1 Enable Audit Trail
    QCheckBox *chkAuditing = nullptr;
    // 2 Date Formatting
    QCheckBox *chkUseMMYYYY = nullptr;
    // 3 Command Button Appearance
    QListWidget *lstBorderStyle = nullptr;
    QCheckBox *chkUseBtnGradient = nullptr;
    QCheckBox *chkUseThemeGradient = nullptr;
    QListWidget *lstGradientOrientation = nullptr;
    // 4 Company Information
    QLineEdit *txtCompanyName = nullptr;
    QLineEdit *txtCompanyAddress = nullptr;
    QLineEdit *txtCityStateZip = nullptr;
    // 5 Currency Symbol
    QLineEdit *txtCurrencySymbol = nullptr;
    // 6 Report designer path
    QLineEdit *txtReportGeneratorPathAndFileName = nullptr;
    QPushButton *cmdFind = nullptr;
    // 7 Pass/Fail Comment Length
    QLineEdit *txtMinCommentLen = nullptr;
    // 8 User Defined Fields
    std::array<QLineEdit *, 4> txtFieldName {};
    // 9 Backups
    QLineEdit *txtNumberOfBackupCopies = nullptr;
    // 10 Holidays and Workdays (chkWorkdays[1] Sunday .. chkWorkdays[7] Saturday)
    std::array<QCheckBox *, 8> chkWorkdays {};
    QCheckBox *chkHolidays = nullptr;
    QCheckBox *chkDateAdjust = nullptr;
    std::array<QRadioButton *, 2> optDirection {};
    QButtonGroup *grpDirection = nullptr;
    QPushButton *cmdHolidays = nullptr;
    // 11 Delete Items
    QCheckBox *chkDeleteOldItems = nullptr;
    // 12 Program Startup
    QCheckBox *chkLastFile = nullptr;
    // 13 Controlled Form
    QCheckBox *chkUseContForm = nullptr;
    QLineEdit *txtFormTitle = nullptr;
    QCheckBox *chkShowIssued = nullptr;
    QCheckBox *chkShowCompleted = nullptr;
    QCheckBox *chkShowHistory = nullptr;
    QLineEdit *txtMemoFieldCaption = nullptr;
    QLineEdit *txtformNumber = nullptr;
    // 14 Data Grid Appearance
    std::array<QPushButton *, 2> cmdColor {};
    QCheckBox *chkUseGridLines = nullptr;
    QCheckBox *chkAlphaBlend = nullptr;
    std::array<QRadioButton *, 4> optGridStyle {};
    QButtonGroup *grpGridStyle = nullptr;
    // 15 Miscellaneous
    QCheckBox *chkConfirmChanges = nullptr;
    QCheckBox *chkUseSound = nullptr;
    QCheckBox *chkShowToolTips = nullptr;
    // 16 Form Styles
    std::array<QRadioButton *, 4> optFormStyle {};
    QButtonGroup *grpFormStyle = nullptr;
    // 17 Early Warning Interval
    QLineEdit *txtEarlyWarningInterval = nullptr;

private:
    QGroupBox *frame(int page, QWidget *owner);
    QCheckBox *check(int page, const QString &name, const QString &caption);
    QLineEdit *text(int page, const QString &name, int maxLength = 0);
    QPushButton *button(int page, const QString &name, const QString &caption);
    QListWidget *list(int page, const QString &name, const QStringList &entries);
    QButtonGroup *options(
        int page, const QString &name, const QStringList &captions, QRadioButton **buttons);
    void addRow(int page, const QString &label, QWidget *control);
    void addWidget(int page, QWidget *control);

    void buildGeneralPages();
    void buildButtonPage();
    void buildTextPages();
    void buildFieldNamePage();
    void buildHolidayPage();
    void buildControlledFormPage();
    void buildGridPage();
    void buildMiscellaneousPages();
};
