// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/surface.h"
#include "display/viewer.h"
#include "help/frm_about.h"
#include "help/frm_help.h"
#include "help/help_commands.h"
#include "help/sys_info.h"
#include "tests/support/scripted_dialogs.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {
// The help commands draw nothing; the viewer only lends them its dialogs and owner.
class IdleSurface : public Surface {
public:
    // These overrides return zero sizes and, from CaptureImage, a null image, so a command that
    // began to depend on the canvas would get nothing usable here.
    float Width() const override { return 0; }
    float Height() const override { return 0; }
    void ClearDrawing() override {}
    void SetBackdrop(const QImage*) override {}
    QImage CaptureImage() override { return {}; }
    void DrawLine(float, float, float, float, QRgb) override {}
    void DrawBox(float, float, float, float, std::optional<QRgb>) override {}
    void DrawCircle(float, float, float, QRgb) override {}
    void DrawText(const QString&) override {}
    void PaintImage(const QImage&, float, float, float, float, float, float, float, float) override {}
    void PaintImage(const QImage&, float, float) override {}
    void SetPersistentDrawing(bool) override {}
};

// Twips run 1440 to the inch, so 1440 / 96 = 15. The layout checks below keep their expected
// values in twips and divide by 15; each of those values is a multiple of 15, so the integer
// division loses nothing.
constexpr double Dpi = 96;   // 15 twips per pixel

// StartSysInfo's platform, answering from a table: registry values by value name.
struct FakeSystem {
    // The order of these members matters: startSysInfo fills the struct by position, from the two
    // values through to the launch list.
    QString pathValue, locationValue;   // empty: the value is missing
    QStringList existingFiles;
    bool launchWorks = true;
    // Paths handed to launch, in call order, including those whose launch was told to fail.
    QStringList launched;

    // The returned callbacks capture this, so the FakeSystem must stay alive and in place for as
    // long as the services are used.
    SysInfoServices Services()
    {
        SysInfoServices s;
        // The root is ignored, and a value is found only when both its name and the end of its key
        // match, case included. PATH under a key ending in "Location" therefore counts as missing.
        s.getKeyValue = [this](RegistryRoot, const QString& key, const QString& name, QString& value) {
            // The bare QString() in the inner branch makes the whole expression a temporary;
            // binding it to a const reference keeps it alive until the lambda returns.
            const QString& found = name == QLatin1String("PATH") && key.endsWith(QLatin1String("\\MSINFO"))
                                       ? pathValue
                                       : (name == QLatin1String("MSINFO") && key.endsWith(QLatin1String("Location"))
                                              ? locationValue
                                              : QString());
            // The output is overwritten even when the lookup fails, so a missing value leaves it
            // empty, as getKeyValueFailsAndEmptiesOutput expects of the real GetKeyValue.
            value = found;
            return !found.isEmpty();
        };
        // An exact, case-sensitive match: a path built with other letter case or separators than
        // the table's counts as missing.
        s.fileExists = [this](const QString& path) { return existingFiles.contains(path); };
        s.launch = [this](const QString& path) {
            // Recorded before the result is returned, so a failed attempt can still be checked.
            launched << path;
            return launchWorks;
        };
        return s;
    }
};
} // namespace

// Qt Test runs the private slots as tests. A slot with the _data suffix supplies the rows for the
// slot of the same name, which then runs once per row, so the two names must stay paired and the
// column names and types must match the QFETCH lines.
class HelpWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void helpLabels_data();
    void helpLabels();
    void helpWindowShape();
    void helpSeparatorsAreEngraved_data();
    void helpSeparatorsAreEngraved();
    void helpIsPlacedByTheWindowSystem();
    void helpClosesByKey_data();
    void helpClosesByKey();
    void contentsShowsHelpModally();
    void helpThatCannotBeShownIsReported();
    void aboutLoadsTitleAndVersion();
    void aboutSeparatorIsEngraved_data();
    void aboutSeparatorIsEngraved();
    void aboutClosesByKey_data();
    void aboutClosesByKey();
    void sysInfoOnThisPlatformKeepsAboutOpen();
    void startSysInfo_data();
    void startSysInfo();
    void getKeyValueFailsAndEmptiesOutput();
};

void HelpWindowsTest::helpLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("topTwips");
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<QString>("text");
    const struct {
        int top;
        QString text;
    } rows[] = {
        {240, QStringLiteral("Find Componet--------[C]")},
        {600, QStringLiteral("Find Nail------------------[A]")},
        {960, QStringLiteral("Find Pin-------------------[P]")},
        {1320, QStringLiteral("Find Net------------------[N]")},
        {1920, QStringLiteral("Zoom in -----------------[=] (Double clike left mouse)")},
        {2280, QStringLiteral("Zoom Out---------------[-] (Double clike left mouse)")},
        {2640, QStringLiteral("Zoom Perfect---------[Z]")},
        {3000, QStringLiteral("Zoom Customer------Right mouse drag box")},
        {3360, QStringLiteral("Drag View----------------Left mouse drag")},
        {3720, QStringLiteral("Turn ----------------------[ ](Space)")},
        {4080, QStringLiteral("Rotate ----------------------[R]")},
        {4680, QString::fromUtf16(u"Move Wiew window ---------[\u2190,\u2191,\u2192,\u2193]")},
        {5400, QStringLiteral("Help  --------------------[F1]")},
        {5760, QStringLiteral("Open/Close navigator----------[F3]")},
    };
    int i = 0;
    for (const auto& row : rows) {
        // Row names count from 1 while the index column counts from 0, as it subscripts frmHelp's
        // labels. The first four labels are expected to be at least 3855 twips wide (257 pixels),
        // the rest 3975 (265 pixels).
        QTest::addRow("label %d", i + 1) << i << row.top << (i < 4 ? 3855 : 3975) << row.text;
        ++i;
    }
}

void HelpWindowsTest::helpLabels()
{
    QFETCH(int, index);
    QFETCH(int, topTwips);
    QFETCH(int, widthTwips);
    QFETCH(QString, text);
    frmHelp help(nullptr, Dpi);
    // A failed comparison leaves the test function, so this also guards the subscript on the next
    // line.
    QCOMPARE(help.labels.size(), size_t(14));
    QLabel* label = help.labels[size_t(index)];
    QCOMPARE(label->text(), text);
    const QRect place = label->geometry();
    // For the first row this is x = 840 / 15 = 56 and y = 240 / 15 = 16.
    QCOMPARE(place.topLeft(), QPoint(840 / 15, topTwips / 15));
    QCOMPARE(place.height(), 255 / 15);
    // The width is only a lower bound, since a label may be wider to fit its text; the two checks
    // that follow limit how it may grow.
    QVERIFY(place.width() >= widthTwips / 15);
    // The whole line is readable inside the window.
    QVERIFY(place.right() < help.width());
    QVERIFY2(label->sizeHint().width() <= place.width(), qPrintable(text));
}

void HelpWindowsTest::helpWindowShape()
{
    frmHelp help(nullptr, Dpi);
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help.size(), QSize(4935 / 15, 6735 / 15));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(help.minimumSize(), help.maximumSize());
    QVERIFY(!(help.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(help.cmdClose->text(), QStringLiteral("&Close"));
    QCOMPARE(help.cmdClose->geometry(), QRect(1080 / 15, 6240 / 15, 2175 / 15, 375 / 15));
    // Being the default button is what lets Enter press Close, which helpClosesByKey exercises.
    QVERIFY(help.cmdClose->isDefault());
}

void HelpWindowsTest::helpSeparatorsAreEngraved_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("96 DPI") << 96.0;
    QTest::newRow("144 DPI") << 144.0;
    QTest::newRow("192 DPI") << 192.0;
}

void HelpWindowsTest::helpSeparatorsAreEngraved()
{
    QFETCH(double, dpi);
    frmHelp help(nullptr, dpi);
    help.show();
    const QImage shot = help.grab().toImage();
    // The expected colours come from the window's own palette, so the test does not depend on the
    // desktop's theme.
    const QRgb dark = help.palette().color(QPalette::WindowText).rgb();
    const QRgb light = help.palette().color(QPalette::Base).rgb();
    // A dark line with a light one under it, across the window; the first pair lies 35
    // twips apart, the others 30.
    const std::pair<int, int> separators[] = {{1680, 1715}, {4440, 4470}, {5160, 5190}};
    for (const auto& [darkTop, lightTop] : separators) {
        // At 96 DPI the first pair falls on rows 112 and 114 (1715 twips is 114.33 pixels). At 144
        // DPI it falls on 168 and 172, because 171.5 rounds away from zero.
        const int y = int(std::lround(darkTop * dpi / 1440));
        const int shadow = int(std::lround(lightTop * dpi / 1440));
        // Both edge columns and the middle one are sampled, so a line that stops short of either
        // side fails.
        for (int x : {0, shot.width() / 2, shot.width() - 1}) {
            QCOMPARE(shot.pixel(x, y), dark);
            QCOMPARE(shot.pixel(x, shadow), light);
            // The row just above must not be light, which pins the light line's top edge to
            // exactly this row.
            QVERIFY(shot.pixel(x, shadow - 1) != light);
        }
    }
}

void HelpWindowsTest::helpIsPlacedByTheWindowSystem()
{
    // An owner away from the screen's middle: a window centred over it would sit there too.
    QWidget owner;
    owner.setGeometry(400, 300, 300, 200);
    owner.show();
    // The window system may settle a window's position only once it is on screen, so each geometry
    // is left alone until its window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // The reference window shares the owner, the dialog type and the size of the help window, so
    // only a position chosen by frmHelp itself could make the two differ.
    QWidget plain(&owner, Qt::Dialog);
    plain.setFixedSize(frmHelp(nullptr, Dpi).size());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    frmHelp help(&owner, Dpi);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // Where the window system puts a new window of that size, as it did the plain one.
    QCOMPARE(help.geometry(), plain.geometry());
}

void HelpWindowsTest::helpClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void HelpWindowsTest::helpClosesByKey()
{
    QFETCH(int, key);
    frmHelp help(nullptr, Dpi);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // Confirms the window was open beforehand; otherwise the final check could pass without the
    // key doing anything.
    QVERIFY(help.isVisible());
    QTest::keyClick(&help, Qt::Key(key));
    QVERIFY(!help.isVisible());
}

void HelpWindowsTest::contentsShowsHelpModally()
{
    IdleSurface canvas, navigator;
    ScriptedDialogs dialogs;
    QWidget owner;
    Viewer viewer{canvas, navigator, dialogs};
    viewer.owner = &owner;

    // Both commands run against the same recorder, so the entries in dialogs.shown follow the call
    // order: help first, about second.
    ShowHelpContents(viewer);
    ShowAbout(viewer);
    QCOMPARE(dialogs.shown.size(), size_t(2));
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("modal"));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Help"));
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("frmHelp"));
    QCOMPARE(dialogs.shown[1].title, QStringLiteral("About Quillon"));
    QCOMPARE(dialogs.shown[1].text, QStringLiteral("frmAbout"));
}

void HelpWindowsTest::helpThatCannotBeShownIsReported()
{
    struct Failing : ScriptedDialogs {
        // Throwing here stands in for a window that fails to open. ShowHelpContents has to catch
        // the exception and pass its what() text on as the one message; if it escaped, the
        // comparisons below would never run.
        void RunModal(QDialog&) override { throw std::runtime_error("the display went away"); }
    } dialogs;
    IdleSurface canvas, navigator;
    Viewer viewer{canvas, navigator, dialogs};
    ShowHelpContents(viewer);
    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("the display went away")});
    QCOMPARE(dialogs.icons.back(), Dialogs::Icon::Error);
}

void HelpWindowsTest::aboutLoadsTitleAndVersion()
{
    ScriptedDialogs dialogs;
    frmAbout about(dialogs, nullptr, Dpi);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Quillon"));
    QCOMPARE(about.lblTitle->text(), QStringLiteral("Quillon"));
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 1.5.0"));
    // Only the opening words are fixed, so the rest of the disclaimer can be reworded without
    // touching this test.
    QVERIFY(about.lblDisclaimer->text().startsWith(QStringLiteral("Warning: ")));
    QCOMPARE(about.size(), QSize(8355 / 15, 4230 / 15));
    // Checked before the window is ever shown, so this position, (156, 129), is set by the form
    // itself, unlike the help window's.
    QCOMPARE(about.pos(), QPoint(2340 / 15, 1935 / 15));
    QCOMPARE(about.cmdOK->geometry(), QRect(6765 / 15, 3345 / 15, 1260 / 15, 345 / 15));
    QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    QVERIFY(about.cmdOK->isDefault());
    QVERIFY(!about.picIcon->pixmap().isNull());
}

void HelpWindowsTest::aboutSeparatorIsEngraved_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("96 DPI") << 96.0;
    QTest::newRow("144 DPI") << 144.0;
}

void HelpWindowsTest::aboutSeparatorIsEngraved()
{
    QFETCH(double, dpi);
    ScriptedDialogs dialogs;
    frmAbout about(dialogs, nullptr, dpi);
    about.show();
    const QImage shot = about.grab().toImage();
    // One grey row at 3285 twips, then the two white rows of the line at 3300 under it.
    const int grey = int(std::lround(3285 * dpi / 1440));
    const int white = int(std::lround(3300 * dpi / 1440));
    // Makes sure rounding has not put both lines on one row, where the white would cover the grey.
    QVERIFY(white > grey);
    for (int x : {0, shot.width() / 2, shot.width() - 1}) {
        QCOMPARE(shot.pixel(x, grey), qRgb(128, 128, 128));
        QCOMPARE(shot.pixel(x, white), qRgb(255, 255, 255));
        QCOMPARE(shot.pixel(x, white + 1), qRgb(255, 255, 255));
        // The row after the second white one must differ, so the white line is exactly two pixels
        // thick at both resolutions.
        QVERIFY(shot.pixel(x, white + 2) != qRgb(255, 255, 255));
    }
}

void HelpWindowsTest::aboutClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("sysInfoFocused");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("messages");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << true << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false << true << 0;
    QTest::newRow("Escape with System Info focused") << int(Qt::Key_Escape) << true << true << 0;
    // With the focus on System Info, Enter goes to that button instead of OK: the window stays
    // open and one message appears. Escape in the row above still closes it, as it is not tied to
    // the focused button.
    QTest::newRow("Enter with System Info focused presses it") << int(Qt::Key_Return) << true << false << 1;
}

void HelpWindowsTest::aboutClosesByKey()
{
    QFETCH(int, key);
    QFETCH(bool, sysInfoFocused);
    QFETCH(bool, closes);
    QFETCH(int, messages);
    ScriptedDialogs dialogs;
    frmAbout about(dialogs, nullptr, Dpi);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    if (sysInfoFocused) {
        // A widget reports focus only while its window is active, and activation can arrive later,
        // hence the polling check after setFocus.
        about.activateWindow();
        about.cmdSysInfo->setFocus();
        QTRY_VERIFY(about.cmdSysInfo->hasFocus());
    }
    // keyClick sends the event straight to the widget it is given, so the target has to be the
    // focused button when the row asks for that.
    QTest::keyClick(sysInfoFocused ? static_cast<QWidget*>(about.cmdSysInfo) : &about, Qt::Key(key));
    QCOMPARE(about.isVisible(), !closes);
    QCOMPARE(dialogs.messages().size(), messages);
}

void HelpWindowsTest::sysInfoOnThisPlatformKeepsAboutOpen()
{
    ScriptedDialogs dialogs;
    frmAbout about(dialogs, nullptr, Dpi);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // No services are passed in here, unlike in startSysInfo, so the click takes the form's own
    // route to the system information tool.
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
    QCOMPARE(dialogs.shown.front().title, QStringLiteral("Quillon"));
    QCOMPARE(dialogs.icons, std::vector<Dialogs::Icon>{Dialogs::Icon::Error});
    QVERIFY(about.isVisible());
}

void HelpWindowsTest::startSysInfo_data()
{
    QTest::addColumn<QString>("pathValue");
    QTest::addColumn<QString>("locationValue");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("launchWorks");
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<bool>("message");

    const QString tool = QStringLiteral("C:\\Tools\\msinfo32.exe");
    const QString folder = QStringLiteral("C:\\Shared");
    // The file name is appended in capitals after a backslash; the fake compares paths exactly, so
    // this spelling must equal the path StartSysInfo builds.
    const QString inFolder = folder + QStringLiteral("\\MSINFO32.EXE");
    QTest::newRow("neither value") << QString() << QString() << QStringList() << true << QStringList() << true;
    // No file is listed as existing, yet the tool is launched: a path from PATH is used without an
    // existence check, and it wins over the folder.
    QTest::newRow("PATH names the tool") << tool << folder << QStringList() << true << QStringList{tool} << false;
    // The tool in the folder exists, but only the PATH one is tried: a failed launch leads to the
    // message, not to the second location.
    QTest::newRow("PATH names a tool that will not start")
        << tool << folder << QStringList{inFolder} << false << QStringList{tool} << true;
    // A path built from the folder is checked first, so nothing is launched when the file is
    // missing.
    QTest::newRow("only the folder, tool missing") << QString() << folder << QStringList() << true << QStringList()
                                                   << true;
    QTest::newRow("only the folder, tool present")
        << QString() << folder << QStringList{inFolder} << true << QStringList{inFolder} << false;
    QTest::newRow("only the folder, tool will not start")
        << QString() << folder << QStringList{inFolder} << false << QStringList{inFolder} << true;
}

void HelpWindowsTest::startSysInfo()
{
    QFETCH(QString, pathValue);
    QFETCH(QString, locationValue);
    QFETCH(QStringList, existing);
    QFETCH(bool, launchWorks);
    QFETCH(QStringList, launched);
    QFETCH(bool, message);
    // The launch list starts empty, so whatever it holds afterwards came from this one call.
    FakeSystem system{pathValue, locationValue, existing, launchWorks, {}};
    ScriptedDialogs dialogs;
    StartSysInfo(dialogs, system.Services());
    QCOMPARE(system.launched, launched);
    QCOMPARE(dialogs.messages(),
             message ? QStringList{QStringLiteral("System Information Is Unavailable At This Time")} : QStringList());
    // A problem: the error icon, as every message that reports one.
    QCOMPARE(dialogs.icons, std::vector<Dialogs::Icon>(message ? 1 : 0, Dialogs::Icon::Error));
}

void HelpWindowsTest::getKeyValueFailsAndEmptiesOutput()
{
    // Starting with text in the output shows that a failed lookup clears it, so a caller cannot
    // mistake an old value for a result.
    QString value = QStringLiteral("left over");
    QVERIFY(!GetKeyValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                         QStringLiteral("PATH"), value));
    QVERIFY(value.isEmpty());
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(HelpWindowsTest)
#include "help_windows_test.moc"
