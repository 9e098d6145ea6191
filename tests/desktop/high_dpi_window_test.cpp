// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a scaled screen (200 %, or the scale given as the argument
// --scale 1.5): twips follow the logical pixels, the canvas holds and shows device
// pixels, and an outline line is one device pixel wide.
#include "display/renderer.h"
#include "platform/canvas_widget.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr QRgb Red = qRgb(255, 0, 0);

bool IsRed(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) | 0xff000000u) == Red;
}

// The first side of the small board's outline runs along its lower edge: one device
// pixel wide, on the row its twips give.
void CheckOutlineRow(const QImage& image, const std::vector<OutlinePoint>& outline, double dpi, double ratio)
{
    QVERIFY(outline.size() >= 2);
    const OutlinePoint a = outline[0], b = outline[1];
    QCOMPARE(a.y, b.y);
    const double devicePerTwip = ratio * dpi / 1440.0;
    const int row = int(std::floor(a.y * devicePerTwip + 0.5));
    const int column = int(std::lround((a.x + b.x) / 2 * devicePerTwip));
    QVERIFY2(IsRed(image, column, row), qPrintable(QStringLiteral("row %1").arg(row)));
    QVERIFY(!IsRed(image, column, row - 1));
    QVERIFY(!IsRed(image, column, row + 1));
}

struct Shown {
    ScriptedDialogs dialogs;
    std::unique_ptr<Form1> form;

    Shown()
    {
        // The screen's own dots per inch, as the program itself runs.
        form = std::make_unique<Form1>(dialogs, QStringList{QStringLiteral("quillon")});
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
};
} // namespace

class HighDpiWindowTest : public QObject
{
    Q_OBJECT
public:
    explicit HighDpiWindowTest(double ratio) : ratio_(ratio) {}

private slots:
    void initTestCase();
    void twipsFollowLogicalPixels();
    void outlineLineIsOneDevicePixelWide_data();
    void outlineLineIsOneDevicePixelWide();
    void clickFindsThePinAtItsLogicalPlace();
    void screenOfAnotherScaleRedraws();

private:
    // The device pixels of a widget: its logical size scaled, a part pixel made whole.
    QSize DeviceSize(const QWidget* widget) const
    {
        return QSize(int(std::ceil(widget->width() * ratio_)), int(std::ceil(widget->height() * ratio_)));
    }

    double ratio_;
    QTemporaryDir dir_;
    QString small_;
};

void HighDpiWindowTest::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), ratio_);
    QVERIFY(dir_.isValid());
    small_ = dir_.filePath(QStringLiteral("small.qn"));
    WriteSmallBoard(small_);
}

void HighDpiWindowTest::twipsFollowLogicalPixels()
{
    Shown s;
    const double twipsPerPixel = 1440.0 / s.form->logicalDpiX();
    QCOMPARE(s.form->dpi(), double(s.form->logicalDpiX()));
    QCOMPARE(s.form->Picture1->devicePixelRatioF(), ratio_);
    QCOMPARE(double(s.form->canvasSurface().Width()), s.form->Picture1->width() * twipsPerPixel);
    QCOMPARE(double(s.form->canvasSurface().Height()), s.form->Picture1->height() * twipsPerPixel);
    QCOMPARE(s.form->canvasSurface().Image().size(), DeviceSize(s.form->Picture1));
}

void HighDpiWindowTest::outlineLineIsOneDevicePixelWide_data()
{
    QTest::addColumn<bool>("throughWidget");
    QTest::newRow("in the canvas image") << false;
    QTest::newRow("as the widget shows it") << true;
}

void HighDpiWindowTest::outlineLineIsOneDevicePixelWide()
{
    QFETCH(bool, throughWidget);
    Shown s;
    s.form->OpenBoard(small_);
    QVERIFY(s.dialogs.shown.empty());
    QImage image;
    if (throughWidget) {
        const QPixmap shown = s.form->Picture1->grab();
        QCOMPARE(shown.devicePixelRatio(), ratio_);
        image = shown.toImage();
    } else {
        image = s.form->canvasSurface().Image();
    }
    QCOMPARE(image.size(), DeviceSize(s.form->Picture1));

    CheckOutlineRow(image, s.form->viewer().model.Outline, s.form->dpi(), ratio_);
}

void HighDpiWindowTest::clickFindsThePinAtItsLogicalPlace()
{
    Shown s;
    s.form->OpenBoard(small_);
    const double twipsPerPixel = 1440.0 / s.form->dpi();
    const PinRecord& pin = s.form->viewer().model.TopPins[0];
    const QPoint at(int(std::lround(pin.x / twipsPerPixel)), int(std::lround(pin.y / twipsPerPixel)));
    QTest::mouseClick(s.form->Picture1, Qt::LeftButton, {}, at);
    QCOMPARE(s.form->viewer().model.TopPinMarks, QStringLiteral(" 0"));
    QVERIFY(s.form->stbPanel1->text().startsWith(QStringLiteral("Part:U1  Pin:1")));
}

void HighDpiWindowTest::screenOfAnotherScaleRedraws()
{
    Shown s;
    s.form->OpenBoard(small_);
    // As if the window had been drawn on a screen at 100 % before it came here.
    s.form->canvasSurface().SetDevicePixelRatio(1);
    s.form->navigatorSurface().SetDevicePixelRatio(1);
    RedrawBoard(s.form->viewer());
    QCOMPARE(s.form->canvasSurface().Image().size(), s.form->Picture1->size());

    QEvent moved(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(s.form->Picture1, &moved);
    QCOMPARE(s.form->canvasSurface().DevicePixelRatio(), ratio_);
    QCOMPARE(s.form->navigatorSurface().DevicePixelRatio(), ratio_);
    const QImage image = s.form->canvasSurface().Image();
    QCOMPARE(image.size(), DeviceSize(s.form->Picture1));
    CheckOutlineRow(image, s.form->viewer().model.Outline, s.form->dpi(), ratio_);
    QVERIFY(s.dialogs.shown.empty());
}

int main(int argc, char* argv[])
{
    // The scale is taken off the arguments before the test library reads them.
    QByteArray scale = "2";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    // A scaled screen, set before the application reads its screens.
    qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(restCount, rest.data());
    HighDpiWindowTest test(scale.toDouble());
    return QTest::qExec(&test, restCount, rest.data());
}

#include "high_dpi_window_test.moc"
