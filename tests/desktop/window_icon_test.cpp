// SPDX-License-Identifier: GPL-3.0-or-later
// The main window shows the icon the desktop entry names, at every size it is drawn in.
#include "tests/support/scripted_dialogs.h"
#include "window/form1.h"
#include <QTest>

class WindowIconTest : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
};

void WindowIconTest::sizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 pixels").arg(size))) << size;
}

void WindowIconTest::sizes()
{
    QFETCH(int, size);
    ScriptedDialogs dialogs;
    Form1 form(dialogs, {QStringLiteral("quillon")}, 96);
    const QIcon icon = form.windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // The very picture installed for the desktop, not one drawn anew.
    const QImage packaged(QStringLiteral(QUILLON_ICONS "/quillon-%1.png").arg(size));
    QVERIFY(!packaged.isNull());
    const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), packaged.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"
