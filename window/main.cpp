#include "platform/qt_dialogs.h"
#include "window/form1.h"
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));

    QtDialogs dialogs;
    Form1 form(dialogs, QApplication::arguments());
    dialogs.SetOwner(&form);
    form.showMaximized();
    return app.exec();
}
