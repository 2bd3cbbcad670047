// The widget tests' shared headers: the test framework's and Qt's widgets.
#pragma once

#include "TestPchGtest.h"

#include <QtWidgets/QtWidgets>
#include <QtTest/QTest>
