// quillon-snapshot BOARD OUT.png [WxH]: opens a board in the main window, off screen, and
// saves a picture of the whole window. Messages go to stderr; nothing waits on a window.
#include "platform/dialogs.h"
#include "window/form1.h"
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <cstdio>

namespace {
class ConsoleDialogs : public Dialogs {
public:
    int messages = 0;
    void MessageBox(const QString& text, Icon) override
    {
        ++messages;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFile(const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    FindFields FindDialog(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
};

int Usage()
{
    std::fprintf(stderr, "usage: quillon-snapshot BOARD OUT.png [WIDTHxHEIGHT]\n");
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3 || args.size() > 4)
        return Usage();

    QSize size(1280, 800);
    if (args.size() == 4) {
        const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[3]);
        if (!match.hasMatch())
            return Usage();
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        if (size.width() < 200 || size.height() < 200 || size.width() > 10000 || size.height() > 10000) {
            std::fprintf(stderr, "quillon-snapshot: the size must lie between 200x200 and 10000x10000\n");
            return 2;
        }
    }

    ConsoleDialogs dialogs;
    Form1 form(dialogs, {args[0]}, 96);
    form.resize(size);
    form.show();
    QApplication::processEvents();
    form.OpenBoard(args[1]);
    QApplication::processEvents();
    if (!form.viewer().commandsEnabled) {
        std::fprintf(stderr, "quillon-snapshot: the board was not opened\n");
        return 1;
    }
    if (!form.grab().save(args[2], "PNG")) {
        std::fprintf(stderr, "quillon-snapshot: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
