// The window tests run real widgets; they need one application object for the whole run, scaled
// as the program's own.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/screen_density.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ScreenDensity::ChooseScale(argc, argv, Form1::FirstClientSize(15.0));
    QApplication app(argc, argv);
    ScreenDensity::ScaleText();
    return RUN_ALL_TESTS();
}
