// The viewer keeps no settings: File > Open, through the real Qt dialogs, cancelled or
// accepted, leaves the user's configuration, cache and data folders as it found them.
#include "platform/qt_dialogs.h"
#include "tests/support/when_modal.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The folders the user's settings could land in, each made empty before the program starts.
const char* const UserFolders[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"};

// Everything below the user's folders, and the folders themselves if they went missing.
QString Written()
{
    QStringList found;
    for (const char* variable : UserFolders) {
        const QString folder = qEnvironmentVariable(variable);
        if (!QFileInfo(folder).isDir())
            found << folder + QStringLiteral(" (gone)");
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    return found.join(QStringLiteral(", "));
}

} // namespace

class KeepsNoSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void fileOpenWritesNothing();
};

void KeepsNoSettingsTest::fileOpenWritesNothing()
{
    QTemporaryDir boards;
    QVERIFY(boards.isValid());
    const QString board = boards.filePath(QStringLiteral("small board.qn"));
    WriteSmallBoard(board);

    QtDialogs dialogs;
    Form1 form(dialogs, {QStringLiteral("quillon")}, 96);
    dialogs.SetOwner(&form);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(Written(), QString());

    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->reject();
        stayedOpen = dialog->isVisible();
    });
    form.mnuFileOpen->trigger();
    QVERIFY(!stayedOpen);
    QCOMPARE(form.windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(Written(), QString());

    // Accepted as a user does it: the file's path typed into the name field, then Enter.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(board);
        QTest::keyClick(name, Qt::Key_Return);
        stayedOpen = dialog->isVisible();
    });
    form.mnuFileOpen->trigger();
    QVERIFY(!stayedOpen);
    QCOMPARE(form.windowTitle(), board);
    QVERIFY(form.viewer().commandsEnabled);
    QCOMPARE(Written(), QString());
}

int main(int argc, char* argv[])
{
    // Before the application starts: Qt reads where settings go once, at their first use.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : UserFolders) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication app(argc, argv);
    KeepsNoSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keeps_no_settings_test.moc"
