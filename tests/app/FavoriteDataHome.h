#pragma once
// The favourites folder is fixed on first use, so a test program that meets
// favourites sets its data home to a folder of its own before anything else.
#include "LabelObjectTool/FavoriteImageDataManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class FavoriteDataHome : public testing::Environment {
public:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", root().path().toUtf8());
        FavoriteImageDataManager::favoriteFinderPath();
    }
    static QTemporaryDir& root() {
        static QTemporaryDir d;
        return d;
    }
};
