#include "admin/admin_commands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-admin"));
    return velmora::admin::run(QCoreApplication::arguments().mid(1));
}
