// SPDX-License-Identifier: GPL-3.0-or-later
// The installed tree: programs that run from where they land, a desktop entry the
// desktop accepts, the board and netlist types by name and by content, and the icons.
#include "tests/support/temp_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// Installs the build into a temporary directory and tests what lands there. initTestCase does the
// install, then puts the tree's share directory at the head of XDG_DATA_DIRS and builds its MIME
// cache, so that later lookups, in this process and in the tools it starts, see the installed
// types. The tests reach their files through Installed(), which maps a relative path into that
// directory, and run outside programs through Start(). They share the tree but don't depend on one
// another, only on initTestCase having run. The MIME lookups also need mimeCache_ and are skipped
// when it is false.
const QString BoardType = QStringLiteral("application/x-quillon-board");
const QString NetlistType = QStringLiteral("application/x-ipc-d-356");

// What a child process left behind. The status of -1 stays in place when the program didn't start
// or didn't exit normally, so a check for status == 0 rejects those cases too.
struct Run {
    // Kept apart from the status so that a tool that isn't there can be told from one that ran and
    // failed.
    bool started = false;
    int status = -1;
    QString out, err;
};

// Runs a program to its end and returns its exit code and both output streams, decoded as UTF-8.
// The -1 given to both waits means no time limit, since an install may take longer than Qt's
// default of 30 seconds.
Run Start(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    run.started = process.waitForStarted(-1);
    // The exit status means something only once the process has finished, so it is tested last.
    // After a crash, started is true, status is still -1 and both texts are empty.
    if (!run.started || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The entry's keys of the [Desktop Entry] group.
QMap<QString, QString> DesktopKeys(const QString& path)
{
    // Stays empty when the file can't be opened. A lookup then gives an empty string, which fails
    // the caller's comparisons.
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Set by the group's header and reset by the next one, so a key of a later group can't replace
    // the entry's key of the same name.
    bool inEntry = false;
    // Each line is split at its first '=' only: "Exec=env A=1 x" gives the key "Exec" and the
    // value "env A=1 x". A key given twice keeps its last value.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}
} // namespace

class InstallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void programs_data();
    void programs();
    void desktopEntry();
    void boardTypeDefinition();
    void boardTypeKnownToTheDesktop_data();
    void boardTypeKnownToTheDesktop();
    void netlistTypeKnownToTheDesktop_data();
    void netlistTypeKnownToTheDesktop();
    void icons_data();
    void icons();
    void installedInspectReadsTheDemoBoard();
    void packageDocuments();
    void manualPages();

private:
    QString Installed(const QString& relative) const { return prefix_.filePath(relative); }
    // Owns the installed tree: the directory is removed when the test object is destroyed, so
    // paths into it hold for the whole run.
    QTemporaryDir prefix_;
    // True once update-mime-database has built the cache of the installed types without complaint.
    bool mimeCache_ = false;
};

// Qt Test calls this before the other slots, and a failure here keeps them from running, so they
// may take the installed tree for granted.
void InstallTest::initTestCase()
{
    QVERIFY(prefix_.isValid());
    const Run install =
        Start(QStringLiteral(QUILLON_CMAKE), {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                                              QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY2(install.status == 0, qPrintable(install.out + install.err));

    // The desktop's view of the installed types: their cache, built as the package's
    // trigger builds it, read before the system's own.
    const QByteArray system = qgetenv("XDG_DATA_DIRS");
    // Earlier directories win, so the installed share comes first. With the variable unset or
    // empty the result is "<prefix>/share:/usr/local/share:/usr/share", the defaults of the XDG
    // base directory specification; without them the system's own types would be lost. Child
    // processes inherit the value, which is how xdg-mime comes to see the tree.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Installed(QStringLiteral("share"))) + ':' +
                                 (system.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : system));
    const Run update =
        Start(QStringLiteral("update-mime-database"), {Installed(QStringLiteral("share/mime"))});
    // A tool that isn't installed is no failure here: mimeCache_ stays false and the tests that
    // need the cache skip themselves. If the tool does run, a warning on its error stream counts
    // as a failure even with exit code 0.
    if (update.started) {
        QVERIFY2(update.status == 0 && update.err.trimmed().isEmpty(), qPrintable(update.err));
        mimeCache_ = true;
    }
}

// One row for each program, so a missing one is reported by its name and the others are still
// checked.
void InstallTest::programs_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"quillon", "quillon-inspect", "quillon-snapshot", "qnmake", "quillon-jet-reader"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void InstallTest::programs()
{
    QFETCH(QString, name);
    const QFileInfo program(Installed(QStringLiteral("bin/") + name));
    QVERIFY2(program.isFile(), qPrintable(program.filePath()));
    QVERIFY(program.isExecutable());
}

// Has the entry judged by desktop-file-validate first, then compares the keys that tie it to the
// rest of the tree: the program, the icon and the two MIME types.
void InstallTest::desktopEntry()
{
    const QString path = Installed(QStringLiteral("share/applications/quillon.desktop"));
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QFAIL("desktop-file-validate is missing: apt-get install desktop-file-utils");
    const Run validate = Start(QStringLiteral("desktop-file-validate"), {path});
    // The validator must be silent as well as succeed, so a mere warning or hint fails the test.
    QVERIFY2(validate.status == 0 && (validate.out + validate.err).trimmed().isEmpty(),
             qPrintable(validate.out + validate.err));

    const QMap<QString, QString> keys = DesktopKeys(path);
    // One file, handed over whole: the viewer takes its whole command line as one path.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("quillon %f"));
    // Exec names the program without a path, so this confirms that a program of that name is in
    // the tree.
    QVERIFY(QFileInfo(Installed(QStringLiteral("bin/quillon"))).isExecutable());
    QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("quillon"));
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // The list is split into whole items before the search, so a longer type name that merely
    // contains one of these doesn't count. A closing ';' only adds an empty item at the end.
    const QStringList types = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'));
    QVERIFY2(types.contains(BoardType) && types.contains(NetlistType), qPrintable(types.join(';')));
}

// Collects the type names and the file patterns in document order and compares both lists whole. A
// type or pattern that is added, dropped or moved therefore fails until the expected lists are
// changed too.
void InstallTest::boardTypeDefinition()
{
    QFile file(Installed(QStringLiteral("share/mime/packages/quillon-board.xml")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    QStringList types, globs;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            types << xml.attributes().value(QStringLiteral("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            globs << xml.attributes().value(QStringLiteral("pattern")).toString();
    }
    // A parse error also makes atEnd() true and ends the loop, so a broken file is told from a
    // complete one only here.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(types, (QStringList{BoardType, NetlistType}));
    QCOMPARE(globs, (QStringList{QStringLiteral("*.qn"), QStringLiteral("*.d356")}));
}

// The /nowhere paths needn't exist, because byName rows are matched on the extension alone. The
// demo board is a real file and goes through the default match, which weighs name and content.
void InstallTest::boardTypeKnownToTheDesktop_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byName");
    QTest::newRow("a name ending in .qn") << QStringLiteral("/nowhere/Board 7.qn") << true;
    QTest::newRow("upper case") << QStringLiteral("/nowhere/BOARD.QN") << true;
    // A board is a Jet database inside: the name must win over the content.
    QTest::newRow("the demo board") << QStringLiteral(QUILLON_DEMO_BOARD) << false;
}

void InstallTest::boardTypeKnownToTheDesktop()
{
    QFETCH(QString, file);
    QFETCH(bool, byName);
    if (!mimeCache_)
        QSKIP("update-mime-database is missing: apt-get install shared-mime-info");
    const QMimeDatabase types;
    const QMimeType type =
        byName ? types.mimeTypeForFile(file, QMimeDatabase::MatchExtension) : types.mimeTypeForFile(file);
    QCOMPARE(type.name(), BoardType);
    // The parent type matters as well as the name: an application registered for the parent can
    // still be offered for a board.
    QVERIFY2(type.inherits(QStringLiteral("application/vnd.ms-access")),
             qPrintable(type.parentMimeTypes().join(' ')));
    QCOMPARE(type.comment(), QStringLiteral("Quillon board file"));
}

void InstallTest::netlistTypeKnownToTheDesktop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    // A record and the closing 999 line, put after each opening that should be recognised by its
    // content.
    const QByteArray records = "317GND              C1    -1    D0394PA00X+055750Y-039250X0787Y0787R270S0\n999\n";
    // The content of the two name rows has no parameter line, so the extension has to decide. The
    // rows after them use names without an extension, which leaves the decision to the content.
    QTest::newRow("a name ending in .d356") << QStringLiteral("board.d356") << QByteArray("999\n") << NetlistType;
    QTest::newRow("upper case") << QStringLiteral("BOARD.D356") << QByteArray("999\n") << NetlistType;
    for (const char* first : {"P  JOB board 7\n", "P  UNITS CUST 0\n", "P  CODE 00\n"})
        QTest::addRow("begins with %s", QByteArray(first).trimmed().constData())
            << QStringLiteral("netlist") << QByteArray(first) + records << NetlistType;
    QTest::newRow("comments before the parameters")
        << QStringLiteral("netlist") << QByteArray("C  written by hand\nC  board 7\nP  UNITS CUST 1\n") + records
        << NetlistType;
    // This row and the next guard against a rule that matches too much: neither a leading comment
    // nor a parameter line below other text makes a netlist.
    QTest::newRow("comments alone are plain text")
        << QStringLiteral("notes") << QByteArray("C  written by hand\nC  board 7\n") << QStringLiteral("text/plain");
    QTest::newRow("a parameter further in is plain text")
        << QStringLiteral("notes") << QByteArray("Notes\nP  UNITS CUST 0\n") << QStringLiteral("text/plain");
}

// As the file manager asks: the installed type, by name and by content, through xdg-mime.
void InstallTest::netlistTypeKnownToTheDesktop()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    if (!mimeCache_)
        QSKIP("update-mime-database is missing: apt-get install shared-mime-info");
    // A new directory for each row, deleted with its file when the row ends.
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = WriteTempFile(dir, name, content);
    // Qt's own lookup is checked first, then the same file is put to xdg-mime, so a failure shows
    // which of the two disagrees.
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
    if (type == NetlistType)
        QCOMPARE(QMimeDatabase().mimeTypeForName(type).comment(), QStringLiteral("IPC-D-356 test netlist"));
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        QFAIL("xdg-mime is missing: apt-get install xdg-utils libfile-mimeinfo-perl");
    const Run query = Start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
    QVERIFY2(query.status == 0, qPrintable(query.err));
    QCOMPARE(query.out.trimmed(), type);
}

void InstallTest::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size"); // 0 for the scalable one
    QTest::newRow("scalable") << QStringLiteral("share/icons/hicolor/scalable/apps/quillon.svg") << 0;
    // arg() replaces every %1 with the same number, so 48 gives ".../48x48/apps/quillon.png" and
    // an expected image of 48 by 48 pixels.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 pixels").arg(size)))
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/quillon.png").arg(size) << size;
}

void InstallTest::icons()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QString file = Installed(path);
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    // The scalable icon has no pixel size to compare, so only its root element is checked: the
    // first start element must be svg.
    if (size == 0) {
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("svg"));
        return;
    }
    // An image that can't be read is null and has the size 0 x 0, so the comparison covers
    // unreadable files as well as wrong sizes.
    const QImage image(file);
    QCOMPARE(image.size(), QSize(size, size));
}

void InstallTest::installedInspectReadsTheDemoBoard()
{
    // Run from the installed tree: it finds the reader helper beside itself there.
    const Run inspect =
        Start(Installed(QStringLiteral("bin/quillon-inspect")), {QStringLiteral(QUILLON_DEMO_BOARD)});
    QVERIFY2(inspect.status == 0, qPrintable(inspect.err));
    QVERIFY2(inspect.out.contains(QStringLiteral("Outline       80 points")), qPrintable(inspect.out));
    QVERIFY(inspect.out.contains(QStringLiteral("Messages      none")));
}

void InstallTest::packageDocuments()
{
    QFile copyright(Installed(QStringLiteral("share/doc/quillon/copyright")));
    QVERIFY2(copyright.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(copyright.fileName()));
    const QString licence = QString::fromUtf8(copyright.readAll());
    // The format line must open the file. The two searches below include the line breaks on both
    // sides, so each matches a whole line and not part of a longer one.
    QVERIFY(licence.startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    QVERIFY(licence.contains(QStringLiteral("\nFiles: *\n")));
    QVERIFY(licence.contains(QStringLiteral("\nLicense: GPL-3.0-or-later\n")));

    // The newest entry names the version the programs were built as.
    const QString changelog = Installed(QStringLiteral("share/doc/quillon/changelog.gz"));
    QVERIFY2(QFileInfo(changelog).isFile(), qPrintable(changelog));
    // With -dc the text goes to standard output and the installed file stays as it is.
    const Run unpack = Start(QStringLiteral("gzip"), {QStringLiteral("-dc"), changelog});
    QVERIFY2(unpack.status == 0, qPrintable(unpack.err));
    // Section 0 is the text before the first line break. The version macro is a string literal
    // that the compiler joins to its neighbours, so for a version 1.2 the line would be "quillon
    // (1.2) unstable; urgency=medium".
    QCOMPARE(unpack.out.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("quillon (" QUILLON_VERSION ") unstable; urgency=medium"));
    QVERIFY2(unpack.out.contains(QStringLiteral("\n -- ")), qPrintable(unpack.out));
}

// Every installed program has its manual page, compressed, titled with its name.
void InstallTest::manualPages()
{
    // The list is read from the directory instead of being written out, so a newly installed
    // program needs a page without any change here. The check for quillon keeps an empty directory
    // from passing with no page looked at.
    const QStringList programs = QDir(Installed(QStringLiteral("bin"))).entryList(QDir::Files);
    QVERIFY(programs.contains(QStringLiteral("quillon")));
    for (const QString& name : programs) {
        const QString page = Installed(QStringLiteral("share/man/man1/%1.1.gz").arg(name));
        QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
        const Run unpack = Start(QStringLiteral("gzip"), {QStringLiteral("-dc"), page});
        QVERIFY2(unpack.status == 0, qPrintable(unpack.err));
        // For quillon-inspect this looks for a line that starts ".TH QUILLON-INSPECT ", and the
        // check after it for one that starts "quillon-inspect \- ". The space after the title
        // keeps QUILLON from matching the page of a longer name.
        QVERIFY2(unpack.out.contains(QStringLiteral("\n.TH ") + name.toUpper() + QLatin1Char(' ')),
                 qPrintable(name));
        QVERIFY2(unpack.out.contains(QStringLiteral("\n") + name + QStringLiteral(" \\- ")),
                 qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"
