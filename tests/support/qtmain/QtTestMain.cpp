#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widgets need a platform even where no display is: CTest sets offscreen,
    // and a run by hand from a terminal without one gets the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nuvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Nuvex Editor Tests"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
